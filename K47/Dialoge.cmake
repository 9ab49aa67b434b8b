# The dialogs: options, the two switching-time editors and the small dialogs (with the group-address text parser).
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/DlgTexte.cpp Source/GrpAdrText.cpp Source/DialogeDienst.cpp
  Source/DlgLinkToGrpAddr.cpp Source/DlgKleine.cpp
  Source/DlgZeitFeld.cpp Source/DlgSchaltzeiten.cpp Source/DlgHeizungsuhr.cpp Source/DlgSteuerFunktion.cpp
  Source/DlgOption.cpp)
list(APPEND K47_LIB_LINKS MavuRtrFktK472 MavuStrFktK472)

macro(k47_dialoge_targets)
  k47_test(K47DialogeTests SOURCES Tests/DialogeGrpAdrTextTest.cpp Tests/DialogeKleineTest.cpp
    Tests/DialogeSchaltzeitenTest.cpp Tests/DialogeOptionenTest.cpp
    LINKS K47Lib)
endmacro()
