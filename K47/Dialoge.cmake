# The dialogs: options, the two switching-time editors and the small dialogs (with the group-address text parser).
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/DlgTexte.cpp Source/GrpAdrText.cpp Source/DialogeDienst.cpp
  Source/DlgLinkToGrpAddr.cpp Source/DlgKleine.cpp
  Source/DlgZeitFeld.cpp Source/DlgSchaltzeiten.cpp Source/DlgHeizungsuhr.cpp Source/DlgSteuerFunktion.cpp
  Source/DlgOption.cpp)
list(APPEND K47_LIB_LINKS MavuRtrFktK472 MavuStrFktK472)
list(APPEND K47_VIEW_SOURCES
  Source/DlgKleineView.cpp Source/DlgKleineView.h Source/DlgSchaltzeitenView.cpp Source/DlgSchaltzeitenView.h
  Source/DlgHeizungsuhrView.cpp Source/DlgHeizungsuhrView.h Source/DlgSteuerFunktionView.cpp
  Source/DlgSteuerFunktionView.h Source/DlgOptionView.cpp Source/DlgOptionView.h
  Source/DialogeView.cpp Source/DialogeView.h)

macro(k47_dialoge_targets)
  k47_test(K47DialogeTests SOURCES Tests/DialogeGrpAdrTextTest.cpp Tests/DialogeKleineTest.cpp
    Tests/DialogeSchaltzeitenTest.cpp Tests/DialogeOptionenTest.cpp
    LINKS K47Lib)
  # The Qt dialogs, driven through QTest offscreen; screenshots go to the
  # build folder.
  k47_test(K47DialogeViewTests SOURCES Tests/DialogeViewTest.cpp LINKS K47View Qt6::Test)
  target_compile_definitions(K47DialogeViewTests PRIVATE K47_BILD_ORDNER="${CMAKE_CURRENT_BINARY_DIR}/Bilder")
  if(K47_FUZZ)
    k47_fuzz(K47GrpAdrTextFuzz SOURCES Tests/DialogeGrpAdrTextFuzz.cpp LINKS K47Lib)
  endif()
endmacro()
