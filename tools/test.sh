#!/bin/sh
# Sets up, builds (warnings as errors, address and undefined-behaviour sanitizers) and runs every test,
# headless. Then checks the formatting and that no test changed a tracked file.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh --test
jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERFARE_WERROR=ON -DHOVERFARE_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300
# Every fuzz target replays its corpus, then tries a fixed number of inputs from a fixed seed
# (libFuzzer needs clang).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERFARE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$jobs"
tools/format.sh --check
git diff --exit-code --stat
