# The group-address dialogs: selection, change dialog and the consistency check of an import.
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/DlgGrpAdrText.cpp Source/DlgSelGrpAddr.cpp Source/DlgGrpAddrChange.cpp Source/DlgGaCheck.cpp
  Source/GrpAdrCheck.cpp)
list(APPEND K47_VIEW_SOURCES
  Source/DlgSelGrpAddrView.cpp Source/DlgSelGrpAddrView.h Source/DlgGrpAddrChangeView.cpp Source/DlgGrpAddrChangeView.h
  Source/DlgGaCheckView.cpp Source/DlgGaCheckView.h Source/GrpAdrDialogeView.cpp Source/GrpAdrDialogeView.h)

macro(k47_grpadrdialoge_targets)
  k47_test(K47GrpAdrDialogeTests SOURCES Tests/DlgSelGrpAddrTest.cpp Tests/DlgGaCheckTest.cpp
    LINKS K47Lib EtsHostCore)
  target_compile_definitions(K47GrpAdrDialogeTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
  # The dialogs as a user sees them; the screenshots go into the build folder.
  k47_test(K47GrpAdrDialogeViewTests SOURCES Tests/GrpAdrDialogeViewTest.cpp
    LINKS K47View EtsHostCore Qt6::Test)
  target_compile_definitions(K47GrpAdrDialogeViewTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt"
    K47_ARTEFAKTE="${CMAKE_BINARY_DIR}/artefakte/grpadr")
endmacro()
