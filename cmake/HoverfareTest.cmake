# hoverfare_add_test(<name> SOURCES ... LIBS ... [TIMEOUT s])
# One GoogleTest binary; each case becomes its own CTest test, run headless.
function(hoverfare_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # test_main.cpp sets the headless environment (dummy SDL drivers, seed, a private settings folder).
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Threads::Threads)
  hoverfare_target_defaults(${name})
  target_compile_definitions(${name} PRIVATE
      HOVERFARE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HOVERFARE_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/data/test"
      HOVERFARE_BUILD_DATA_DIR="${HOVERFARE_DATA_DIR}"
      HOVERFARE_TEST_HOME="${CMAKE_BINARY_DIR}/test-home/${name}")
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT})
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
