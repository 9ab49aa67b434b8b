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
  k47_test(MavuTsFktK472FunktionenTests
    SOURCES Tests/FunktionVorlageTest.cpp Tests/TastenFunktionTest.cpp Tests/WippenFunktionTest.cpp
    LINKS MavuTsFktK472 MavuK472 MavuRtrFktK472 MavuBasicDTestKit)
  # The records of the function objects through the compiler's encoders.
  k47_test(MavuTsFktK472KreuzprobeTests
    SOURCES Tests/FunktionKreuzprobeTest.cpp
    LINKS MavuTsFktK472 MavuK472 MavuRtrFktK472 MavuBasicDTestKit K472CompilerObjekte)
endmacro()
