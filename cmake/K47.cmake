# k47_shared_library(<name> SOURCES ... [LINKS ...])
# A shared library of this project: hidden visibility, its Source folder on
# the public include path, linked against the export macro.
function(k47_shared_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Source)
  target_link_libraries(${name} PUBLIC K47Export ${ARG_LINKS})
endfunction()

# k47_test(<name> SOURCES ... [LINKS ...])
# A GoogleTest executable run by ctest; each test case is its own ctest entry.
# Tests run in the folder of the test's sources, so fixtures are found by
# relative path, and Qt runs offscreen. After every test a check fails the
# test when it left something behind in the process (WinTestWache).
function(k47_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} WinTestWache GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE K47_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/Tests")
  # Tests that drive windows with QTest carry the label "fenster"
  # (ctest -L fenster, scripts/stress-fenster).
  set(label programm)
  if("Qt6::Test" IN_LIST ARG_LINKS)
    set(label fenster)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label}
    DISCOVERY_TIMEOUT 60)
  # Listed for scripts/test-ganz, which runs every test program whole.
  set_property(GLOBAL APPEND PROPERTY K47_TESTPROGRAMME "$<TARGET_FILE:${name}>\t${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# The test programs, one a line: the program file, a tab, the folder it runs in.
function(k47_testprogramme_schreiben)
  get_property(zeilen GLOBAL PROPERTY K47_TESTPROGRAMME)
  list(JOIN zeilen "\n" inhalt)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/testprogramme.txt CONTENT "${inhalt}\n")
endfunction()
cmake_language(DEFER CALL k47_testprogramme_schreiben)

# k47_fuzz(<name> SOURCES ... [LINKS ...])
# A libFuzzer target for a parser of outside input. Built only with
# -DK47_FUZZ=ON and clang; never run by ctest. With the option on, every
# library is built with coverage and the address and undefined-behaviour
# sanitizers, so the fuzzer sees into the code it drives.
if(K47_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "K47_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
function(k47_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
