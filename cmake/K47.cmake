# Unity builds: every library and program compiles its sources in batches,
# each batch one translation unit, so the headers they share are read once a
# batch instead of once a file. Names that several sources of a target define
# each for itself are listed with k47_eigene_namen below; a source that cannot
# share a translation unit with others at all is marked
# SKIP_UNITY_BUILD_INCLUSION in its folder's CMakeLists.txt.
option(K47_UNITY "Compile the sources of each target in batches (unity build)" ON)
if(K47_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  # In a batch every source is an included file, so GCC would take a test's
  # fixture in an anonymous namespace for one in a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# k47_eigene_namen(<target> <name>...)
# Names that several sources of <target> each define for themselves (a
# constant or helper in an anonymous namespace, a test's fixture helper). In a
# unity build every source of the batch sees such a name with its own suffix
# (the source's unity id), so that the sources can share a translation unit
# as they are; outside a unity build nothing changes. Never a test suite's or
# fixture's name: GoogleTest spells the test's name from it. Calls add up.
function(k47_eigene_namen ziel)
  if(NOT K47_UNITY)
    return()
  endif()
  get_target_property(namen ${ziel} K47_EIGENE_NAMEN)
  if(NOT namen)
    set(namen "")
  endif()
  list(APPEND namen ${ARGN})
  list(REMOVE_DUPLICATES namen)
  set(vorher [[
#ifndef K47_EIGENER_NAME
#define K47_EIGENER_NAME_(name, id) name##_##id
#define K47_EIGENER_NAME_ID(name, id) K47_EIGENER_NAME_(name, id)
#define K47_EIGENER_NAME(name) K47_EIGENER_NAME_ID(name, K47_UNITY_ID)
#endif]])
  set(nachher "")
  foreach(name IN LISTS namen)
    string(APPEND vorher "\n#define ${name} K47_EIGENER_NAME(${name})")
    string(APPEND nachher "#undef ${name}\n")
  endforeach()
  set_target_properties(${ziel} PROPERTIES K47_EIGENE_NAMEN "${namen}" UNITY_BUILD_UNIQUE_ID K47_UNITY_ID
    UNITY_BUILD_CODE_BEFORE_INCLUDE "${vorher}" UNITY_BUILD_CODE_AFTER_INCLUDE "${nachher}")
endfunction()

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

# The test programs' own sources are compiled without optimisation: GoogleTest's
# macros make much code, and most of a clean build's time went into optimising
# it (-O0 halves the time of a test batch against -O2). The libraries they test
# keep the build type's flags.
set(K47_TEST_OPTIMIERUNG "-O0" CACHE STRING
  "The optimisation of the test programs' own sources in optimised builds (empty: the build type's)")
set(K47_TEST_OPTIONEN "")
if(K47_TEST_OPTIMIERUNG)
  set(K47_TEST_OPTIONEN "$<$<CONFIG:Release,RelWithDebInfo>:${K47_TEST_OPTIMIERUNG}>")
endif()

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
  target_compile_options(${name} PRIVATE ${K47_TEST_OPTIONEN})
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
# its own. Test programs with Qt take none: Qt compiles its users as position-
# independent code, which the test programs' header does not fit, and a
# holder of their own (or one with Qt's headers) costs a clean build more
# than its few unity batches win. GCC reads a holder's header only where the
# flags fit and otherwise the headers themselves (-Winvalid-pch says so). Off
# by default with ccache, which caches no compile that uses a precompiled
# header unless told to, and with other compilers.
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

# Whether `ziel` links Qt, directly or through the libraries it links (Qt
# compiles its users as position-independent code). The answer is kept per
# target.
function(k47_nutzt_qt ziel ergebnis)
  get_property(bekannt GLOBAL PROPERTY K47_QT_${ziel} SET)
  if(bekannt)
    get_property(antwort GLOBAL PROPERTY K47_QT_${ziel})
    set(${ergebnis} ${antwort} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY K47_QT_${ziel} OFF)
  set(antwort OFF)
  get_target_property(art ${ziel} TYPE)
  set(links "")
  if(NOT art STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direkt ${ziel} LINK_LIBRARIES)
    if(direkt)
      list(APPEND links ${direkt})
    endif()
  endif()
  get_target_property(schnittstelle ${ziel} INTERFACE_LINK_LIBRARIES)
  if(schnittstelle)
    list(APPEND links ${schnittstelle})
  endif()
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" link "${link}")
    if(link MATCHES "^Qt6::")
      set(antwort ON)
      break()
    endif()
    if(TARGET ${link})
      get_target_property(importiert ${link} IMPORTED)
      if(NOT importiert)
        k47_nutzt_qt(${link} weiter)
        if(weiter)
          set(antwort ON)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY K47_QT_${ziel} ${antwort})
  set(${ergebnis} ${antwort} PARENT_SCOPE)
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
  target_compile_options(K47PchTest PRIVATE ${K47_TEST_OPTIONEN})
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
      k47_nutzt_qt(${ziel} qt)
      if(NOT qt)
        set(traeger_ziel K47PchTest)
      endif()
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
