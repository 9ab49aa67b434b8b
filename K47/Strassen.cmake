# The roads: compile command, download callback, serial download, read-out
# and reconstruction commands, the demo configuration.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/MainCompiler.cpp Source/MainDownload.cpp Source/MainRs232.cpp Source/MainReco.cpp Source/MainDemo.cpp)
list(APPEND K47_VIEW_SOURCES Source/MainStrassenDialoge.cpp)
list(APPEND K47_LIB_LINKS K472Compiler K472Zielsystem IxarZielsystemD MavuRecoK472 MavuRecoBaseB DatenStruktur)

macro(k47_strassen_targets)
  k47_test(K47StrasseKernTests SOURCES Tests/StrasseKernTest.cpp LINKS K47Lib)

  # End to end: etshost starts the real program with a simulated device on its bus.
  k47_test(K47StrasseTests SOURCES Tests/StrasseEtsDownloadTest.cpp LINKS DeviceSim)
  target_compile_definitions(K47StrasseTests PRIVATE
    ETSHOST_BIN="$<TARGET_FILE:etshost>" K47_BIN="$<TARGET_FILE:K47>"
    FIRMWARE_DIR="${CMAKE_SOURCE_DIR}/K472Compiler/Tests/Firmware"
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
  add_dependencies(K47StrasseTests K47 etshost)

  # The serial road against k472sim on pseudo terminals, the dialogs scripted.
  k47_test(K47StrasseRs232Tests SOURCES Tests/StrasseRs232Test.cpp LINKS DeviceSim)
  target_compile_definitions(K47StrasseRs232Tests PRIVATE
    ETSHOST_BIN="$<TARGET_FILE:etshost>" K47_BIN="$<TARGET_FILE:K47>" K472SIM_BIN="$<TARGET_FILE:k472sim>"
    FIRMWARE_DIR="${CMAKE_SOURCE_DIR}/K472Compiler/Tests/Firmware"
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
  add_dependencies(K47StrasseRs232Tests K47 etshost k472sim w417_K472DownloadRs232)

  # etshost demo --headless with the real program.
  k47_test(K47DemoTests SOURCES Tests/DemoTest.cpp LINKS DeviceSim)
  target_compile_definitions(K47DemoTests PRIVATE
    ETSHOST_BIN="$<TARGET_FILE:etshost>" K47_BIN="$<TARGET_FILE:K47>"
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
  add_dependencies(K47DemoTests K47 etshost)
endmacro()
