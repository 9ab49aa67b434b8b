# The project windows: tree, list and cell grid binders, the project window, message window and quick help.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/CtrlTreeModell.cpp Source/CtrlTree.cpp Source/CtrlListView.cpp Source/CtrlGrid.cpp
  Source/Schnellhilfe.cpp Source/FormVerwModell.cpp)
list(APPEND K47_LIB_LINKS IxarGridA)
# The Qt windows are a library of their own that the program's view library
# links, so the window tests link only the windows and the headless library.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(K47FensterView STATIC Source/FormVerw.cpp Source/FormVerw.h Source/FormVerwBilder.cpp
  Source/FormVerwBilder.h)
set_target_properties(K47FensterView PROPERTIES AUTOMOC ON)
target_include_directories(K47FensterView PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Source)
target_link_libraries(K47FensterView PUBLIC K47Lib IxarGridAView Qt6::Widgets)
list(APPEND K47_VIEW_LINKS K47FensterView)

macro(k47_fenster_targets)
  if(K47_FUZZ)
    k47_fuzz(K47SchnellhilfeFuzz SOURCES Tests/FensterSchnellhilfeFuzz.cpp LINKS K47Lib)
  endif()
  k47_test(K47FensterTests SOURCES Tests/FensterTest.cpp Tests/FensterBaumTest.cpp
    LINKS K47Lib EtsHostCore)
  target_compile_definitions(K47FensterTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
  # The window driven as a user would, under the offscreen platform; its
  # screenshots go to the build folder.
  k47_test(K47FensterViewTests SOURCES Tests/FormVerwFensterTest.cpp
    LINKS K47FensterView Qt6::Test EtsHostCore)
  target_compile_definitions(K47FensterViewTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt"
    K47_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/Screenshots")
  # The window on the program's road: main form, K472 device instance and window in one process.
  k47_test(K47FensterStrasseTests SOURCES Tests/FormVerwStrasseTest.cpp
    LINKS K47FensterView Qt6::Test EtsHostCore)
  target_compile_definitions(K47FensterStrasseTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt"
    K47_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/Screenshots")
endmacro()
