# The project windows: tree, list and cell grid binders, the project window, message window and quick help.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/CtrlTreeModell.cpp Source/CtrlTree.cpp Source/CtrlListView.cpp Source/CtrlGrid.cpp
  Source/Schnellhilfe.cpp Source/FormVerwModell.cpp)
list(APPEND K47_LIB_LINKS IxarGridA)

macro(k47_fenster_targets)
  k47_test(K47FensterTests SOURCES Tests/FensterTest.cpp Tests/FensterBaumTest.cpp
    LINKS K47Lib EtsHostCore)
  target_compile_definitions(K47FensterTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
endmacro()
