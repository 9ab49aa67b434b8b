# k47_shared_library(<name> SOURCES ... [LINKS ...])
# A shared library of this project: hidden visibility, its Source folder on
# the public include path, linked against the export macro.
function(k47_shared_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Source)
  target_link_libraries(${name} PUBLIC K47Export ${ARG_LINKS})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/K47TestEintraege.cmake)

# k47_test(<name> SOURCES ... [LINKS ...])
# A GoogleTest executable run by ctest; each test suite is a ctest entry
# (k47_test_eintragen). Tests run in the program's build folder and Qt runs
# offscreen. After every test a check fails the test when it left something
# behind in the process (WinTestWache).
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
  k47_test_eintragen(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label})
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

# Precompiled headers. A clean build spends much of its time parsing the same
# standard-library and GoogleTest headers again in every source file. Two
# holder targets precompile them once: K47PchBibliothek for the libraries
# (position-independent code) and K47PchTest for the test programs (position-
# independent executables, with GoogleTest); every library and test program
# reuses the matching one, so a target of another CMake file needs no line of
# its own. GCC reads a holder's header only where the flags fit and otherwise
# the headers themselves (-Winvalid-pch says so). Off by default with ccache,
# which caches no compile that uses a precompiled header unless told to, and
# with other compilers.
set(k47_pch_standard ON)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(k47_pch_standard OFF)
endif()
option(K47_PCH "Precompile the standard-library and GoogleTest headers" ${k47_pch_standard})

set(K47_PCH_STANDARD
  <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem> <fstream>
  <functional> <iostream> <list> <map> <memory> <optional> <set> <sstream> <stdexcept> <string> <vector>)

# Every target defined in `ordner` and below.
function(k47_ziele_sammeln ordner ergebnis)
  get_property(ziele DIRECTORY ${ordner} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(unterordner DIRECTORY ${ordner} PROPERTY SUBDIRECTORIES)
  foreach(unter IN LISTS unterordner)
    k47_ziele_sammeln(${unter} weitere)
    list(APPEND ziele ${weitere})
  endforeach()
  set(${ergebnis} ${ziele} PARENT_SCOPE)
endfunction()

# Called once, after every folder has defined its targets.
function(k47_vorkompilierte_koepfe)
  if(NOT K47_PCH)
    return()
  endif()
  set(traeger ${PROJECT_SOURCE_DIR}/cmake/PchTraeger.cpp)
  add_library(K47PchBibliothek STATIC ${traeger})
  target_precompile_headers(K47PchBibliothek PRIVATE ${K47_PCH_STANDARD})
  add_executable(K47PchTest ${traeger})
  target_link_libraries(K47PchTest PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(K47PchTest PRIVATE ${K47_PCH_STANDARD} <gtest/gtest.h> <gmock/gmock.h>)
  k47_ziele_sammeln(${PROJECT_SOURCE_DIR} ziele)
  foreach(ziel IN LISTS ziele)
    if(ziel MATCHES "^K47Pch")
      continue()
    endif()
    get_target_property(art ${ziel} TYPE)
    get_target_property(links ${ziel} LINK_LIBRARIES)
    set(traeger_ziel "")
    if(art MATCHES "^(SHARED|STATIC|MODULE|OBJECT)_LIBRARY$")
      set(traeger_ziel K47PchBibliothek)
    elseif(art STREQUAL "EXECUTABLE" AND "GTest::gtest" IN_LIST links)
      set(traeger_ziel K47PchTest)
    endif()
    if(traeger_ziel)
      target_precompile_headers(${ziel} REUSE_FROM ${traeger_ziel})
      target_compile_options(${ziel} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
    endif()
  endforeach()
endfunction()

# The linker, passed as -fuse-ld (lld, gold) when set; empty: the compiler's
# default. Not chosen by itself: with lld the key test of the main window
# failed now and then.
set(K47_LINKER "" CACHE STRING "The linker passed as -fuse-ld (empty: the compiler's default)")
if(K47_LINKER)
  add_link_options(-fuse-ld=${K47_LINKER})
endif()
