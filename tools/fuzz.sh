#!/bin/sh
# Long exploratory fuzzing, outside CI:
#   tools/fuzz.sh [target|all] [minutes] [libFuzzer flags...]
# Builds the fuzz targets (clang, libFuzzer, address + undefined sanitizers) in build-fuzz, then
# runs the named target, or every target one after the other, for the given minutes each (default
# 10) from a random seed (printed as "Seed:" so that a run can be repeated with -seed=N).
# Each target grows a working corpus in build-fuzz/fuzz/<target>/explore from its committed corpus,
# which it only reads. A failing input is written to build-fuzz/fuzz/<target>/findings/; fix the
# fault, then copy the input into the target's committed corpus folder, where CI replays it from then
# on. Inputs may grow to 1 MiB + 64 KiB, beyond every size limit of the readers (settings and high
# scores refuse files over 1 MiB; an archive's end record is sought in its last 65,557 bytes); a
# target that names its own MAX_LEN (cmake/HoverfareFuzz.cmake) tries inputs up to it from the start.
# Extra flags go to libFuzzer (for example -fork=2 -ignore_crashes=1 to go on past a finding).
set -e
cd "$(dirname "$0")/.."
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
  cmake --build build-fuzz -j"$(nproc)" --target "$target"
  targets=$target
fi
if [ -z "$targets" ]; then
  echo "fuzz.sh: no fuzz target found" >&2
  exit 2
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=""
for name in $targets; do
  manifest=build-fuzz/fuzz/$name.target
  if [ ! -f "$manifest" ]; then
    echo "fuzz.sh: $name is not a fuzz target (no $manifest)" >&2
    exit 2
  fi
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
  echo "fuzz.sh: $name for $minutes minutes; new inputs in $work/explore, findings in $work/findings"
  # shellcheck disable=SC2086 # the environment, the size and the extra flags are lists of words
  if ! env $environment "$fuzzer" -max_total_time=$((minutes * 60)) -timeout=30 -rss_limit_mb=2048 \
    ${malloc_limit:+-malloc_limit_mb="$malloc_limit"} -print_final_stats=1 -artifact_prefix="$work/findings/" $size ${dict:+-dict="$dict"} $extra \
    "$work/explore" "$corpus"; then
    failed="$failed $name"
  fi
done
if [ -n "$failed" ]; then
  echo "fuzz.sh: findings in:$failed (inputs under build-fuzz/fuzz/<target>/findings/)" >&2
  exit 1
fi
echo "fuzz.sh: no finding"
