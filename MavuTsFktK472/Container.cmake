# The containers (button, rocker) and the family root with its actuation,
# disable behaviour and rocker status objects.
# Sources append to TSFKT_SOURCES; libraries to TSFKT_LINKS.
list(APPEND TSFKT_SOURCES
  Source/TastsensorFunktion.cpp
  Source/TsEinstellObjekt.cpp
  Source/TsBetaetigung.cpp
  Source/TsSperrverhalten.cpp
  Source/TsWippeStatus.cpp
  Source/TsTaste.cpp
  Source/TsTasteFunktionen.cpp
  Source/TsWippe.cpp
  Source/TsWippeFunktionen.cpp
)
# The button and rocker read the device system object, the controller and
# the heating clock.
list(APPEND TSFKT_LINKS MavuK472 MavuRtrFktK472)

macro(k47_tsfkt_container_targets)
  target_sources(MavuTsFktK472Tests PRIVATE Tests/TsSettingsTest.cpp Tests/TsTasteTest.cpp Tests/TsWippeTest.cpp)
  target_link_libraries(MavuTsFktK472Tests PRIVATE MavuK472 MavuRtrFktK472)
endmacro()
