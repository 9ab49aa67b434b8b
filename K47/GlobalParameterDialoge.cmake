# The global-parameter transfer with its report, the device preview and the floating parameter help.
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/GlobalParameterKontext.cpp Source/GlobalParameterDienst.cpp
  Source/DlgGlobalParameter.cpp Source/DlgSelectDevice.cpp Source/DlgGlobalParameterStatus.cpp
  Source/DlgVorschauSensitiv.cpp Source/FormDockMeld.cpp)
list(APPEND K47_VIEW_SOURCES
  Source/DlgGlobalParameterView.cpp Source/DlgGlobalParameterView.h Source/DlgSelectDeviceView.cpp
  Source/DlgSelectDeviceView.h Source/DlgGlobalParameterStatusView.cpp Source/DlgGlobalParameterStatusView.h
  Source/DlgVorschauSensitivView.cpp Source/DlgVorschauSensitivView.h Source/FormDockMeldView.cpp
  Source/FormDockMeldView.h Source/GlobalParameterDialogeView.cpp Source/GlobalParameterDialogeView.h)

macro(k47_globalparameterdialoge_targets)
  # The device pictures of the preview, drawn by the program's own code into
  # the preview-images folder beside the program.
  add_executable(K47VorschauBilder Source/DlgVorschauSensitivBilder.cpp)
  target_link_libraries(K47VorschauBilder PRIVATE K47Lib)
  add_custom_command(TARGET K47VorschauBilder POST_BUILD
    COMMAND K47VorschauBilder ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/K472/PreviewImages
    COMMENT "Drawing the device preview pictures")
  k47_test(K47GlobalParameterTests SOURCES Tests/GlobalParameterTransferTest.cpp Tests/GlobalParameterWizardTest.cpp
    Tests/VorschauSensitivTest.cpp
    LINKS K47Lib EtsHostCore MavuK472)
  target_compile_definitions(K47GlobalParameterTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
  # The windows as a user sees them; the screenshots go into the build folder.
  k47_test(K47GlobalParameterViewTests SOURCES Tests/GlobalParameterViewTest.cpp
    LINKS K47View EtsHostCore MavuK472 Qt6::Test)
  target_compile_definitions(K47GlobalParameterViewTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt"
    K47_ARTEFAKTE="${CMAKE_BINARY_DIR}/artefakte/globalparameter")
endmacro()
