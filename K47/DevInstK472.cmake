# The K472 device instance: the class, its stored data, its messages, new device, reset and sync, copy, paste and
# import, and the four function families.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/DevInstK472.cpp Source/DevInstK472_Daten.cpp Source/DevInstK472_Nachrichten.cpp
  Source/DevInstK472_Neu.cpp Source/DevInstK472_Familien.cpp Source/DevInstK472_TastsensorFunktion.cpp
  Source/DevInstK472_TastsensorKlassen.cpp Source/DevInstK472_RaumtemperaturReglerFunktion.cpp
  Source/DevInstK472_SzenenFunktion.cpp
  Source/DevInstK472_SteuerFunktion.cpp Source/DevInstK472_Kopie.cpp Source/DevInstK472_Import.cpp
  Source/DevInstK472_GaCheck.cpp)
list(APPEND K47_LIB_LINKS MavuK472 MavuRtrFktK472 MavuSzFktK472 MavuStrFktK472 MavuTsFktK472)

macro(k47_devinstk472_targets)
  # Served by etshost's session on a project database of the test.
  k47_test(DevInstK472Tests SOURCES Tests/DevInstK472Test.cpp Tests/DevInstK472FamilienTest.cpp
    Tests/DevInstK472KopieTest.cpp LINKS K47Lib EtsHostCore)
  target_compile_definitions(DevInstK472Tests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt")

  # Scenarios with the function libraries' own classes on etshost's project database.
  k47_test(DevInstK472SzenarioTests SOURCES Tests/SzenarioTastsensorTest.cpp Tests/SzenarioReglerTest.cpp
    LINKS K47Lib EtsHostCore K472CompilerObjekte)
  target_compile_definitions(DevInstK472SzenarioTests PRIVATE
    PRODUKT_DATEI="${CMAKE_SOURCE_DIR}/EtsHost/Produkte/K472.produkt"
    FIRMWARE_DIR="${CMAKE_SOURCE_DIR}/K472Compiler/Tests/Firmware")
endmacro()
