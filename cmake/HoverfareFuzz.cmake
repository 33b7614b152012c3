# hoverfare_add_fuzz(<name> SOURCES ... [LIBS ...] CORPUS <dir> [DICT <file>] [RUNS <n>] [NEEDS <target>...])
# One libFuzzer target (fuzz builds only). Its CTest test (label "fuzz") replays the committed corpus
# and then tries a fixed number of inputs from a fixed seed, so a commit always gets the same verdict.
# New inputs go to a scratch folder in the build tree that each run starts empty.
# Long exploratory runs: tools/fuzz.sh.
add_custom_target(fuzz_targets)

function(hoverfare_add_fuzz name)
  if(NOT HOVERFARE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS;DICT;RUNS" "SOURCES;LIBS;NEEDS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 2000)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  hoverfare_target_defaults(${name})
  add_dependencies(fuzz_targets ${name})
  foreach(needed IN LISTS F_NEEDS)
    if(TARGET ${needed})
      add_dependencies(${name} ${needed})
    endif()
  endforeach()
  set(dict_arg "")
  if(F_DICT)
    set(dict_arg -DDICT=${F_DICT})
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${F_CORPUS}
                   -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/${name}-scratch -DRUNS=${F_RUNS} ${dict_arg}
                   -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzz.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS fuzz
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;HOVERFARE_SEED=1;HOVERFARE_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-home/${name}")
endfunction()
