# Runs one fuzz target the way CI does, so that every run of a commit gives the same verdict: each
# file of the committed corpus (seeds, and the inputs of past findings kept as regression inputs)
# runs in name order, then RUNS inputs are made from them with seed 1. The inputs are named on the
# command line because a corpus folder would be read in the file system's order. New inputs go to
# an empty scratch folder and a failing input to ARTIFACTS, never into the source tree.
file(REMOVE_RECURSE ${SCRATCH} ${ARTIFACTS})
file(MAKE_DIRECTORY ${SCRATCH} ${ARTIFACTS})
file(GLOB_RECURSE inputs LIST_DIRECTORIES false ${CORPUS}/*)
list(SORT inputs)
if(NOT inputs)
  message(FATAL_ERROR "${CORPUS} holds no input")
endif()
foreach(input IN LISTS inputs)
  if(input MATCHES ",")
    message(FATAL_ERROR "${input}: a corpus file name must not hold a comma")
  endif()
endforeach()
list(JOIN inputs "," joined)
file(WRITE ${SCRATCH}.inputs "${joined}")
set(args -seed=1 -runs=${RUNS} -reload=0 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
         -seed_inputs=@${SCRATCH}.inputs -artifact_prefix=${ARTIFACTS}/)
if(DICT)
  list(APPEND args -dict=${DICT})
endif()
# Addresses are input too (containers ordered or hashed by pointer): without address-space
# randomisation one input covers the same code in every run, so the fixed inputs stay fixed.
execute_process(COMMAND setarch -R true RESULT_VARIABLE norandom OUTPUT_QUIET ERROR_QUIET)
set(launcher "")
if(norandom EQUAL 0)
  set(launcher setarch -R)
else()
  message(WARNING "setarch -R cannot turn address randomisation off here; the run may differ from others")
endif()
execute_process(COMMAND ${launcher} ${FUZZER} ${args} ${SCRATCH} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}). The input is in ${ARTIFACTS}; once the fault "
                      "is fixed, copy it into ${CORPUS} as a regression input.")
endif()
