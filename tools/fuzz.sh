#!/bin/sh
# Long exploratory fuzzing, outside CI:
#   tools/fuzz.sh [-j N] [target[,target...]|all] [minutes] [libFuzzer flags...]
# Builds the fuzz targets (clang, libFuzzer, address + undefined sanitizers) in build-fuzz, then
# runs the named target, or every target, N at a time (default 1), for the given minutes each
# (default 10) from a random seed (printed as "Seed:" so that a run can be repeated with -seed=N),
# with a timeout of 10 s an input. Each run's log is build-fuzz/fuzz/<target>/run.log.
# Each target grows a working corpus in build-fuzz/fuzz/<target>/explore from its committed corpus,
# which it only reads. A failing input is written to build-fuzz/fuzz/<target>/findings/; fix the
# fault, then copy the input into the target's committed corpus folder, where CI replays it from then
# on. Inputs may grow to 1 MiB + 64 KiB, beyond every size limit of the readers (settings and high
# scores refuse files over 1 MiB; an archive's end record is sought in its last 65,557 bytes); a
# target that names its own MAX_LEN (cmake/HoverfareFuzz.cmake) tries inputs up to it from the start.
# Besides its corpus, a target starts from large inputs made here at every run (not committed, so
# that CI's replay stays quick): an ini file with one section of 60,000 keys for the targets that
# read ini text, a settings file of 80,000 values, and a bundled level with 7,500 more tile sections
# for the level targets.
# Extra flags go to libFuzzer (for example -fork=2 -ignore_crashes=1 to go on past a finding).
set -e
cd "$(dirname "$0")/.."
parallel=1
case "${1:-}" in
  -j) parallel=${2:-}; shift 2 ;;
  -j*) parallel=${1#-j}; shift ;;
esac
case "$parallel" in
  '' | *[!0-9]* | 0) echo "fuzz.sh: -j takes a count above 0: $parallel" >&2; exit 2 ;;
esac
target=${1:-all}
minutes=${2:-10}
if [ $# -gt 2 ]; then shift 2; else set --; fi
extra="$*" # libFuzzer flags hold no blanks
case "$minutes" in
  '' | *[!0-9]*) echo "fuzz.sh: minutes must be a whole number: $minutes" >&2; exit 2 ;;
esac

tools/setup.sh --test
flags="-O2 -g1 -DNDEBUG" # as tools/test.sh builds it
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERFARE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
if [ "$target" = all ]; then
  cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets
  targets=""
  for manifest in build-fuzz/fuzz/*.target; do
    [ -f "$manifest" ] && targets="$targets $(basename "$manifest" .target)"
  done
else
  targets=$(echo "$target" | tr ',' ' ')
  # shellcheck disable=SC2086 # a list of target names
  cmake --build build-fuzz -j"$(nproc)" --target $targets
fi
if [ -z "$targets" ]; then
  echo "fuzz.sh: no fuzz target found" >&2
  exit 2
fi

# The large seeds of one target, by the kind of file it reads, into the folder $1.
large_seeds() {
  mkdir -p "$1"
  rm -f "$1"/*
  case "$2" in
    tessel_inifile_fuzz | zonechart_tiles_fuzz | quarry_key_layout_fuzz | game_piece_template_fuzz)
      # One section of 60,000 keys (the piece target reads "; <NAME>" first).
      awk 'BEGIN { print "; BIG"; print "[Big]"; for (i = 0; i < 60000; i++) printf "Key%05d=value %d\n", i, i }' \
        >"$1/ini-section-60000-keys" ;;
    tessel_settings_fuzz)
      # 80,000 values in sections of 1,000, numbers and texts, under the 1 MiB the store reads.
      awk 'BEGIN { for (i = 0; i < 80000; i++) { if (i % 1000 == 0) printf "[Hoverfare II\\K%d]\n", i / 1000;
                   if (i % 2) printf "v%d=%d\n", i, i; else printf "v%d=\"t\"\n", i } }' \
        >"$1/settings-80000-values" ;;
    zonechart_level_fuzz | game_level_fuzz)
      # A bundled level with 7,500 more tiles of its own art, laid out in rows as a large level's are.
      { cat data/Levels/SKILL1/Level_001.map
        awk 'BEGIN { for (i = 0; i < 7500; i++)
                       printf "\n[Extra%d]\nType=Land\nFilename=Art\\Common\\roof288.png\nXPos=%d\nYPos=%d\nZPos=500\n",
                              i, (i % 100) * 300, 600 + int(i / 100) * 100 }'
      } >"$1/level-7500-tiles" ;;
  esac
}

# One target's run, its output in its run.log; false on a finding.
explore() {
  name=$1
  manifest=build-fuzz/fuzz/$name.target
  fuzzer='' corpus='' dict='' max_len='' malloc_limit='' environment=''
  # shellcheck source=/dev/null # written by cmake/HoverfareFuzz.cmake
  . "./$manifest"
  work=build-fuzz/fuzz/$name
  if [ -n "$max_len" ]; then
    size="-max_len=$max_len -len_control=0"
  else
    size="-max_len=1114112" # libFuzzer lets inputs grow toward it when small ones find nothing new
  fi
  mkdir -p "$work/explore" "$work/findings"
  large_seeds "$work/seeds" "$name"
  echo "fuzz.sh: $name for $minutes minutes; new inputs in $work/explore, findings in $work/findings, log in $work/run.log"
  # shellcheck disable=SC2086 # the environment, the size and the extra flags are lists of words
  env $environment "$fuzzer" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 \
    ${malloc_limit:+-malloc_limit_mb="$malloc_limit"} -print_final_stats=1 -artifact_prefix="$work/findings/" \
    $size ${dict:+-dict="$dict"} $extra "$work/explore" "$corpus" "$work/seeds" >"$work/run.log" 2>&1
}

for name in $targets; do
  if [ ! -f "build-fuzz/fuzz/$name.target" ]; then
    echo "fuzz.sh: $name is not a fuzz target (no build-fuzz/fuzz/$name.target)" >&2
    exit 2
  fi
done
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Up to N runs at once; each writes its verdict beside its log.
running=0
for name in $targets; do
  rm -f "build-fuzz/fuzz/$name/failed"
  (explore "$name" || touch "build-fuzz/fuzz/$name/failed") &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    # A shell without "wait -n" waits for the whole batch.
    if wait -n 2>/dev/null; then running=$((running - 1)); else wait; running=0; fi
  fi
done
wait
failed=""
for name in $targets; do
  work=build-fuzz/fuzz/$name
  tail -n 12 "$work/run.log" | grep -E '^(stat::|#[0-9]+.*DONE|Done|==[0-9]+==ERROR|SUMMARY)' | sed "s|^|$name: |"
  [ -f "$work/failed" ] && failed="$failed $name"
done
if [ -n "$failed" ]; then
  echo "fuzz.sh: findings in:$failed (inputs under build-fuzz/fuzz/<target>/findings/)" >&2
  exit 1
fi
echo "fuzz.sh: no finding"
