# hoverfare_add_test(<name> SOURCES ... LIBS ... [TIMEOUT s] [ENV VAR=value ...])
# One GoogleTest binary; each case becomes its own CTest test, run headless.
function(hoverfare_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  hoverfare_target_defaults(${name})
  target_compile_definitions(${name} PRIVATE
      HOVERFARE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HOVERFARE_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/data/test"
      HOVERFARE_BUILD_DATA_DIR="${HOVERFARE_DATA_DIR}")
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT}
                 ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;HOVERFARE_SEED=1;HOVERFARE_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-home/${name};${T_ENV}")
endfunction()
