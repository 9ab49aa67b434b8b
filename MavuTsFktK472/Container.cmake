# The containers (button, rocker) and the family root with its actuation,
# disable behaviour and rocker status objects.
# Sources append to TSFKT_SOURCES; libraries to TSFKT_LINKS.
list(APPEND TSFKT_SOURCES
  Source/TastsensorFunktion.cpp
  Source/TsBetaetigung.cpp
  Source/TsSperrverhalten.cpp
  Source/TsWippeStatus.cpp
  Source/TsTaste.cpp
  Source/TsTasteFunktionen.cpp
  Source/TsWippe.cpp
  Source/TsWippeFunktionen.cpp
)
# The factories of button and rocker wire every function class that the
# library builds (K47_HAS_<class> for each of them).
set(_tsfkt_factory_defs)
foreach(_fkt TastenFunktionKeineFkt TastenFunktionSchalten TastenFunktionDimmen TastenFunktionJalousie
        TastenFunktionSzenennebenstelle TastenFunktionWertgeber TastenFunktionAnalogWertgeber
        TastenFunktionReglerBedienung TastenFunktionHeizungsuhr TastenFunktionSteuerfkt
        WippenFunktionKeineFkt WippenFunktionSchalten WippenFunktionDimmen WippenFunktionJalousie
        WippenFunktionReglerBedienung WippenFunktionUniversalwertgeber)
  if("Source/${_fkt}.cpp" IN_LIST TSFKT_SOURCES)
    list(APPEND _tsfkt_factory_defs K47_HAS_T${_fkt}=1)
  endif()
endforeach()
set_source_files_properties(Source/TsTasteFunktionen.cpp Source/TsWippeFunktionen.cpp
  PROPERTIES COMPILE_DEFINITIONS "${_tsfkt_factory_defs}")

# The button and rocker read the device system object, the controller and
# the heating clock.
list(APPEND TSFKT_LINKS MavuK472 MavuRtrFktK472)

macro(k47_tsfkt_container_targets)
  k47_test(MavuTsFktK472ContainerTests
    SOURCES Tests/TsSettingsTest.cpp Tests/TsTasteTest.cpp Tests/TsWippeTest.cpp
    LINKS MavuTsFktK472 MavuK472 MavuRtrFktK472 MavuBasicDTestKit)
endmacro()
