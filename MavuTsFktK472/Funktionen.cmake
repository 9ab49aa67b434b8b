# The button and rocker functions and their editing template.
# Sources append to TSFKT_SOURCES; libraries to TSFKT_LINKS.
list(APPEND TSFKT_SOURCES
  Source/FunktionVorlage.cpp
  Source/TastenFunktionKeineFkt.cpp
  Source/TastenFunktionSchalten.cpp
  Source/TastenFunktionDimmen.cpp
  Source/TastenFunktionJalousie.cpp
  Source/TastenFunktionSzenennebenstelle.cpp
  Source/TastenFunktionWertgeber.cpp
  Source/TastenFunktionAnalogWertgeber.cpp
  Source/TastenFunktionReglerBedienung.cpp
  Source/TastenFunktionHeizungsuhr.cpp
  Source/TastenFunktionSteuerfkt.cpp
  Source/WippenFunktionKeineFkt.cpp
  Source/WippenFunktionSchalten.cpp
  Source/WippenFunktionDimmen.cpp
  Source/WippenFunktionJalousie.cpp
  Source/WippenFunktionReglerBedienung.cpp
  Source/WippenFunktionUniversalwertgeber.cpp
)
list(APPEND TSFKT_LINKS MavuRtrFktK472 MavuK472)

macro(k47_tsfkt_funktionen_targets)
  target_sources(MavuTsFktK472Tests PRIVATE
    Tests/FunktionVorlageTest.cpp Tests/TastenFunktionTest.cpp Tests/WippenFunktionTest.cpp)
  # The records of the function objects through the compiler's encoders.
  target_sources(MavuTsFktK472Tests PRIVATE Tests/FunktionKreuzprobeTest.cpp)
  target_link_libraries(MavuTsFktK472Tests PRIVATE MavuK472 MavuRtrFktK472 K472CompilerObjekte)
endmacro()
