# What every test source gets: where the sources, the fixture data and the generated
# data root are, and the optimisation level.
function(_hoverfare_test_flags target)
  target_compile_definitions(${target} PRIVATE
      HOVERFARE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HOVERFARE_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/data/test"
      HOVERFARE_BUILD_DATA_DIR="${HOVERFARE_DATA_DIR}")
  # Test sources are compiled at -O1 (after the build type's -O2, so it wins): they are a third of
  # the compiling, and their cases spend their time in the libraries, which keep -O2.
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

function(_hoverfare_test_definitions target)
  _hoverfare_test_flags(${target})
  # Every test source includes GoogleTest, whose header took longer to read than most test files
  # take to compile: it is read once for all the test programs, by the target below, and each
  # reuses what that one read. A precompiled header serves only code compiled the same way, so the
  # shared fixture libraries (position-independent, not executable) read their own.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    _hoverfare_test_pch()
    target_precompile_headers(${target} REUSE_FROM hoverfare_test_pch)
  else()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  endif()
endfunction()

# The one program that precompiles GoogleTest's header for every test program. It is compiled as a
# test source is (warnings, -O1, the same definitions) and is itself a program, since a reused
# header must match how its users compile.
function(_hoverfare_test_pch)
  if(TARGET hoverfare_test_pch)
    return()
  endif()
  add_executable(hoverfare_test_pch ${CMAKE_SOURCE_DIR}/tests/support/test_pch.cpp)
  target_link_libraries(hoverfare_test_pch PRIVATE GTest::gtest Threads::Threads)
  hoverfare_target_defaults(hoverfare_test_pch)
  _hoverfare_test_flags(hoverfare_test_pch)
  target_precompile_headers(hoverfare_test_pch PRIVATE <gtest/gtest.h>)
endfunction()

# hoverfare_add_test(<name> SOURCES ... LIBS ... [TIMEOUT s])
# One GoogleTest binary. Each case becomes its own CTest test, run headless; the binary is also
# run whole, once in order and once shuffled with a fixed seed (label "whole"), since cases that
# pass alone can fail after others in one process.
function(hoverfare_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  # hoverfare_test_main (tests/support) sets the headless environment (dummy SDL drivers, seed, a
  # private settings folder) and gives every case a freshly seeded random generator.
  target_link_libraries(${name} PRIVATE ${T_LIBS} hoverfare_test_main GTest::gtest Threads::Threads)
  hoverfare_target_defaults(${name})
  _hoverfare_test_definitions(${name})
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT})
  # Whole runs take as long as all the cases together; they start first (COST) so that they do not
  # finish last on few cores.
  set(seed 20261216)
  add_test(NAME ${name}.whole COMMAND ${name})
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle --gtest_random_seed=${seed})
  set_tests_properties(${name}.whole ${name}.shuffled PROPERTIES LABELS whole TIMEOUT 1800 COST 10000)
endfunction()

# hoverfare_add_test_support(<name> SOURCES ... LIBS ... [INCLUDES dir...])
# Fixtures that several test binaries share, compiled once into a static library.
function(hoverfare_add_test_support name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${name} STATIC ${S_SOURCES})
  target_link_libraries(${name} PUBLIC ${S_LIBS} GTest::gtest Threads::Threads)
  target_include_directories(${name} PUBLIC ${S_INCLUDES})
  hoverfare_target_defaults(${name})
  _hoverfare_test_definitions(${name})
endfunction()

# hoverfare_test_needs(<test> <target>...)
# What a test binary loads or reads at run time (the back-end module, the data root, the program)
# is built before it; targets this build does not have are skipped.
function(hoverfare_test_needs name)
  foreach(needed IN LISTS ARGN)
    if(TARGET ${needed})
      add_dependencies(${name} ${needed})
    endif()
  endforeach()
endfunction()
