# The group-address dialogs: selection, change dialog and the consistency check of an import.
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/DlgGrpAdrText.cpp Source/DlgSelGrpAddr.cpp Source/DlgGrpAddrChange.cpp Source/DlgGaCheck.cpp
  Source/GrpAdrCheck.cpp)

macro(k47_grpadrdialoge_targets)
  k47_test(K47GrpAdrDialogeTests SOURCES Tests/DlgSelGrpAddrTest.cpp Tests/DlgGaCheckTest.cpp
    LINKS K47Lib EtsHostCore)
  target_compile_definitions(K47GrpAdrDialogeTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
endmacro()
