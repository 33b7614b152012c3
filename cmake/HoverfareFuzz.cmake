# hoverfare_add_fuzz(<name> SOURCES ... [LIBS ...] CORPUS <dir> [DICT <file>] [RUNS <n>] [MAX_LEN <bytes>]
#                    [MALLOC_LIMIT_MB <n>] [NEEDS <target>...])
# One libFuzzer target (fuzz builds only). Its CTest test (label "fuzz", cmake/RunFuzz.cmake) runs
# every input of the committed corpus folder, then RUNS new inputs (default 2000) made from them
# with a fixed seed, so a commit always gets the same verdict. RUNS is chosen per target so that
# the whole fuzz step of CI stays within about two minutes on two cores. MAX_LEN: the long runs
# (tools/fuzz.sh) try inputs up to that size from their start, for readers whose size limits lie
# beyond libFuzzer's usual 4 KiB. MALLOC_LIMIT_MB: one allocation larger than that fails the run,
# in CI and in the long runs (default 2048, the memory limit of a whole run), so a reader that
# allocates what a header claims shows as a finding, not as a slow input. The corpus folder holds
# the seeds and, once fixed, the inputs of past findings, which stay there as regression inputs
# (its README names the unit test that pins a fault the target cannot reach). A target must
# behave the same for the same input in every run: files it needs go under $HOVERFARE_FUZZ_WORK
# (fixed, per target), never under a randomly named temporary folder, and it draws no unseeded
# random numbers.
# Long exploratory runs: tools/fuzz.sh, which reads the fuzz/<name>.target file written here.
add_custom_target(fuzz_targets)

function(hoverfare_add_fuzz name)
  if(NOT HOVERFARE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS;DICT;RUNS;MAX_LEN;TIMEOUT;MALLOC_LIMIT_MB" "SOURCES;LIBS;NEEDS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 2000)
  endif()
  if(NOT F_MALLOC_LIMIT_MB)
    set(F_MALLOC_LIMIT_MB 2048)
  endif()
  if(NOT F_TIMEOUT)
    set(F_TIMEOUT 600)
  endif()
  foreach(count IN ITEMS RUNS MAX_LEN TIMEOUT MALLOC_LIMIT_MB)
    if(DEFINED F_${count} AND NOT F_${count} MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "hoverfare_add_fuzz(${name}): ${count} must be a whole number above 0")
    endif()
  endforeach()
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
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${F_CORPUS}
                   -DSCRATCH=${work}/scratch -DARTIFACTS=${work}/findings -DNEW=${F_RUNS}
                   -DMALLOC_LIMIT_MB=${F_MALLOC_LIMIT_MB} ${dict_arg}
                   -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzz.cmake)
  # HOVERFARE_FUZZ_WORK: a fixed folder for the files a target writes. Paths are input to the code
  # under test, so a random temporary name would change what one input covers from run to run.
  set(environment SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOVERFARE_SEED=1
                  HOVERFARE_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-home/${name} HOVERFARE_FUZZ_WORK=${work}/files)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${F_TIMEOUT} LABELS fuzz ENVIRONMENT "${environment}")
  # What tools/fuzz.sh needs to explore with this target.
  list(JOIN environment " " environment_line)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz/${name}.target
       CONTENT "fuzzer='$<TARGET_FILE:${name}>'\ncorpus='${F_CORPUS}'\ndict='${F_DICT}'\nmax_len='${F_MAX_LEN}'\nmalloc_limit='${F_MALLOC_LIMIT_MB}'\nenvironment='${environment_line}'\n")
endfunction()
