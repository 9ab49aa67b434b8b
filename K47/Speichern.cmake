# Save files and auto-save, crash recovery, export and import of a device's
# data, the clipboard, printing and print preview, the small commands.
# Headless sources append to K47_LIB_SOURCES, Qt sources to K47_VIEW_SOURCES.
list(APPEND K47_LIB_SOURCES
  Source/MainSpeichern.cpp Source/MainExport.cpp Source/MainBefehle.cpp Source/MainDrucken.cpp)
list(APPEND K47_VIEW_SOURCES Source/SpeichernQt.cpp Source/RichText.cpp)

macro(k47_speichern_targets)
  k47_test(K47SpeichernTests SOURCES Tests/SpeichernTest.cpp LINKS K47Lib EtsHostCore)
  target_compile_definitions(K47SpeichernTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")
  # Rich text, printing to PDF and the desktop clipboard under the offscreen
  # platform, with the K472 device and its project window against etshost.
  k47_test(K47DruckenTests SOURCES Tests/DruckenTest.cpp LINKS K47View Qt6::Test EtsHostCore)
  target_compile_definitions(K47DruckenTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt"
    K47_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/Screenshots")
endmacro()
