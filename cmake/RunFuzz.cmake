# Runs one fuzz target the way CI does, so that every run of a commit gives the same verdict: each
# file of the committed corpus (seeds, and the inputs of past findings kept as regression inputs)
# runs once, smallest first and files of one size in name order, then exactly NEW inputs are made
# from them with seed 1. The inputs are named on the command line because a corpus folder would be
# read in the file system's order. New inputs go to an empty scratch folder and a failing input to
# ARTIFACTS, never into the source tree.
file(REMOVE_RECURSE ${SCRATCH} ${ARTIFACTS})
file(MAKE_DIRECTORY ${SCRATCH} ${ARTIFACTS})
# A corpus folder's README (what its kept inputs found, and which test pins a fault the target
# cannot reach) is no input.
file(GLOB_RECURSE inputs LIST_DIRECTORIES false ${CORPUS}/*)
list(FILTER inputs EXCLUDE REGEX "/README\\.md$")
list(SORT inputs)
if(NOT inputs)
  message(FATAL_ERROR "${CORPUS} holds no input")
endif()
foreach(input IN LISTS inputs)
  if(input MATCHES ",")
    message(FATAL_ERROR "${input}: a corpus file name must not hold a comma")
  endif()
endforeach()
if(NOT NEW MATCHES "^[0-9]+$" OR NEW EQUAL 0)
  message(FATAL_ERROR "NEW must be a count of new inputs above 0, not '${NEW}'")
endif()
if(NOT DEFINED MALLOC_LIMIT_MB)
  set(MALLOC_LIMIT_MB 2048)
endif()
if(NOT MALLOC_LIMIT_MB MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "MALLOC_LIMIT_MB must be a count of MiB above 0, not '${MALLOC_LIMIT_MB}'")
endif()
# libFuzzer counts every execution against -runs: first one empty input, then each corpus file that
# is not empty (an empty one is that first input), then the new inputs. -shuffle=0 keeps the name
# order among files of one size (libFuzzer always replays the smallest first). Its leak check after
# each input (-detect_leaks) would run again, uncounted here, every input that leaves more blocks
# than it found; the sanitizer's check at exit reports the same leaks (and fails the run).
# Without its leak check libFuzzer installs no malloc hooks, so its limit on one allocation
# (-malloc_limit_mb) does nothing: the sanitizer's limit takes its place, and an allocation above
# MALLOC_LIMIT_MB fails the run (allocation-size-too-big) with the input that asked for it.
set(replayed 0)
foreach(input IN LISTS inputs)
  file(SIZE ${input} bytes)
  if(bytes GREATER 0)
    math(EXPR replayed "${replayed} + 1")
  endif()
endforeach()
# An empty file counts for nothing more: the empty input that libFuzzer runs first is its replay.
# A corpus of nothing else seeds nothing, and libFuzzer would start from a newline of its own
# instead, one run that is no file of ours (and the count above one short).
if(replayed EQUAL 0)
  message(FATAL_ERROR "${CORPUS} holds only empty files: the empty input runs anyway, and with no "
                      "other libFuzzer starts from an input of its own; add a seed that is not empty")
endif()
list(JOIN inputs "," joined)
file(WRITE ${SCRATCH}.inputs "${joined}")
math(EXPR runs "1 + ${replayed} + ${NEW}")
set(args -seed=1 -runs=${runs} -shuffle=0 -detect_leaks=0 -reload=0 -timeout=30 -rss_limit_mb=2048
         -print_final_stats=1 -seed_inputs=@${SCRATCH}.inputs -artifact_prefix=${ARTIFACTS}/)
if(DICT)
  list(APPEND args -dict=${DICT})
endif()
# Addresses are input too (containers ordered or hashed by pointer): without address-space
# randomisation one input covers the same code in every run, so the fixed inputs stay fixed.
execute_process(COMMAND setarch -R true RESULT_VARIABLE norandom OUTPUT_QUIET ERROR_QUIET)
if("$ENV{ASAN_OPTIONS}" STREQUAL "")
  set(ENV{ASAN_OPTIONS} "max_allocation_size_mb=${MALLOC_LIMIT_MB}")
else()
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:max_allocation_size_mb=${MALLOC_LIMIT_MB}")
endif()
set(launcher "")
if(norandom EQUAL 0)
  set(launcher setarch -R)
else()
  message(WARNING "setarch -R cannot turn address randomisation off here; the run may differ from others")
endif()
execute_process(COMMAND ${launcher} ${FUZZER} ${args} ${SCRATCH} RESULT_VARIABLE result
                ERROR_VARIABLE log ECHO_ERROR_VARIABLE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}). The input is in ${ARTIFACTS} (for a leak found "
                      "at exit that is only the last input run: tools/fuzz.sh finds the one that "
                      "leaks); once the fault is fixed, copy it into ${CORPUS} as a regression input.")
endif()
# The budget as run: the line after the replay and the last line. A corpus that libFuzzer read
# otherwise than counted above would leave fewer new inputs than asked for.
if(NOT log MATCHES "#([0-9]+)[ \t]+INITED ([^\n]*)")
  message(FATAL_ERROR "${FUZZER}: no INITED line in libFuzzer's output")
endif()
set(inited ${CMAKE_MATCH_1})
set(replay_stats "${CMAKE_MATCH_2}")
if(NOT log MATCHES "#([0-9]+)[ \t]+DONE ([^\n]*)")
  message(FATAL_ERROR "${FUZZER}: no DONE line in libFuzzer's output")
endif()
set(done ${CMAKE_MATCH_1})
set(final_stats "${CMAKE_MATCH_2}")
math(EXPR made "${done} - ${inited}")
get_filename_component(name ${FUZZER} NAME)
message("${name}: replayed the corpus, ${replayed} inputs (${replay_stats})")
# The inputs kept are named by their content: one digest of the names tells two runs' corpora apart.
file(GLOB kept LIST_DIRECTORIES false RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(SORT kept)
list(LENGTH kept kept_count)
string(SHA1 kept_digest "${kept}")
message("${name}: made ${made} new inputs (${final_stats}); kept ${kept_count}, digest ${kept_digest}")
if(NOT made EQUAL NEW)
  message(FATAL_ERROR "${name}: made ${made} new inputs instead of ${NEW}")
endif()
