# Run after a test program is linked (cmake -P, see K47TestEintraege.cmake):
# writes DATEI, the ctest entries of PROGRAMM, one per test suite (one per
# test for the suites in EINZELNE_SUITEN, or for all with EINZELN), run in
# ORDNER with the test properties EIGENSCHAFTEN.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${PROGRAMM}" --gtest_list_tests
  WORKING_DIRECTORY "${ORDNER}"
  TIMEOUT 60
  OUTPUT_VARIABLE liste
  ERROR_VARIABLE fehler
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAMM} --gtest_list_tests failed (${rc}):\n${liste}${fehler}")
endif()

# An entry counts as skipped only when every test it ran was skipped and
# none failed: gtest's summary then ends with the list of skipped tests, and
# a failure would be listed after it.
set(uebersprungen "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*$")

set(inhalt "")
function(eintrag name filter kosten)
  string(APPEND inhalt
    "add_test([==[${name}]==] [==[${PROGRAMM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ORDNER}]==]"
    " SKIP_REGULAR_EXPRESSION [==[${uebersprungen}]==] COST ${kosten}")
  set(eigenschaften ${EIGENSCHAFTEN})
  while(eigenschaften)
    list(POP_FRONT eigenschaften schluessel wert)
    string(APPEND inhalt " ${schluessel} [==[${wert}]==]")
  endwhile()
  string(APPEND inhalt ")\n")
  set(inhalt "${inhalt}" PARENT_SCOPE)
endfunction()

# The listing: "Suite." (a parameterised suite "Prefix/Suite.", a typed one
# followed by "  # TypeParam = ..."), then each test indented by two spaces
# ("  Test", "  Test/0  # GetParam() = ..."). Other lines (the main's
# greeting) are not part of it.
string(REPLACE ";" "\\;" liste "${liste}")
string(REPLACE "\n" ";" zeilen "${liste}")
set(suite "")
foreach(zeile IN LISTS zeilen)
  if(zeile MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(einzeln ${EINZELN})
    if(suite IN_LIST EINZELNE_SUITEN)
      set(einzeln ON)
    endif()
    if(NOT einzeln)
      eintrag("${suite}" "${suite}.*" 0)
    endif()
  elseif(einzeln AND suite AND zeile MATCHES "^  ([A-Za-z0-9_/]+)( +#.*)?$")
    # The slow tests start first while ctest has no times of its own yet
    # (it keeps them in Testing/Temporary/CTestCostData.txt).
    if(suite IN_LIST EINZELNE_SUITEN)
      set(kosten 10)
    else()
      set(kosten 0)
    endif()
    eintrag("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}" ${kosten})
  endif()
endforeach()

file(WRITE "${DATEI}" "${inhalt}")
