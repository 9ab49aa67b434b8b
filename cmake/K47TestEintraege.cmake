# k47_test_eintragen(<target> WORKING_DIRECTORY <dir> [PROPERTIES <name> <value> ...])
# Registers the GoogleTest program <target> with ctest: one entry per test
# suite, named after the suite ("Demo", "Faelle/SzenarioReglerFall"), that runs
# the suite's tests in one process (--gtest_filter=<suite>.*). A process per
# test costs more than most tests: each start loads the program and its
# libraries again, and a suite's own set-up runs for every test. Filter on
# suites with ctest -R; gtest's output, shown by --output-on-failure, names
# every failing test. The suites in K47_TESTS_EINZELN_SUITEN run test by
# test ("StrasseRs232.ContinueModeProgramsTwoDevices"): each of their tests
# takes a second or more (most start programs end to end), so that ctest -j
# spreads them over the cores, the slowest first. The list is kept by hand:
# a suite missing from it runs as one entry, which is only slower. With
# -DK47_TESTS_EINZELN=ON every test is an entry of its own, as
# gtest_discover_tests makes them.
#
# The list is read from the program after each link (--gtest_list_tests, in
# <dir>), written to a ctest file beside the program's build files and read
# by ctest from there.
option(K47_TESTS_EINZELN "Register every test as a ctest entry of its own instead of one entry per test suite" OFF)

set(K47_TESTS_EINZELN_SUITEN
  StrasseRs232 StrasseEtsGrenzen StrasseEtsDownload TEtsHostLauf TEtsHostSicherheit EtsHostTest EtsBusReadout
  K472sim/Rs232Fehler ProgrammQt EinstellungenSzenenStrasse EinstellungenTastenStrasse
  EinstellungenReglerStrasse EinstellungenSystemStrasse Wege/EinstellungenVerweigerung
  Familien/FamilieJedesObjektVerweigert Faelle/NeuesGeraetVerweigert Wege/HalbesGeraet NeuesGeraetStrasse
  Faelle/FamilienVerweigertStrasse Faelle/SitzungsEndeStrasse Faelle/OhneDaten Faelle/OhneDatenNeu
  Faelle/FamilienVerweigertDannGeloeschtStrasse Faelle/FamilienVerweigertIdsStrasse Faelle/Uneinigkeit
  OeffnenAbgleichStrasse Faelle/OhneDatenAufStandard Faelle/AnderesKommObjekt)

set(K47_TEST_EINTRAEGE_SKRIPT ${CMAKE_CURRENT_LIST_DIR}/K47TestEintraegeSchreiben.cmake)

function(k47_test_eintragen ziel)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "PROPERTIES" ${ARGN})
  set(basis ${CMAKE_CURRENT_BINARY_DIR}/${ziel})
  set(eintraege ${basis}_ctest_eintraege.cmake)
  set(einbinden ${basis}_ctest_einbinden.cmake)
  add_custom_command(TARGET ${ziel} POST_BUILD
    BYPRODUCTS ${eintraege}
    COMMAND ${CMAKE_COMMAND}
            -D "PROGRAMM=$<TARGET_FILE:${ziel}>"
            -D "ORDNER=${ARG_WORKING_DIRECTORY}"
            -D "EIGENSCHAFTEN=${ARG_PROPERTIES}"
            -D "EINZELN=${K47_TESTS_EINZELN}"
            -D "EINZELNE_SUITEN=${K47_TESTS_EINZELN_SUITEN}"
            -D "DATEI=${eintraege}"
            -P ${K47_TEST_EINTRAEGE_SKRIPT}
    VERBATIM)
  # A change of the script lists the tests again.
  set_property(TARGET ${ziel} APPEND PROPERTY LINK_DEPENDS ${K47_TEST_EINTRAEGE_SKRIPT})
  file(WRITE ${einbinden}
    "if(EXISTS \"${eintraege}\")\n"
    "  include(\"${eintraege}\")\n"
    "else()\n"
    "  add_test(${ziel}_NOT_BUILT ${ziel}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${einbinden})
endfunction()
