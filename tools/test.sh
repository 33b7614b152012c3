#!/bin/sh
# Sets up, builds (warnings as errors, address and undefined-behaviour sanitizers) and runs every test,
# headless: each GoogleTest case in a process of its own, and each test binary whole, once in order
# and once shuffled with a fixed seed (CTest label "whole", cmake/HoverfareTest.cmake). Then the fuzz
# targets, the formatting and that no test changed a tracked file. See docs/testing.md.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh --test
jobs=$(nproc)
# Line tables are all the sanitizers' reports need (file:line in every frame); full debug info made
# the compiles an eighth slower. Clang compiles the sanitized build in about a third of gcc's time
# (and the fuzz targets need it anyway); the program itself builds with the system's compiler.
flags="-O2 -g1 -DNDEBUG"
CC=clang CXX=clang++ cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERFARE_WERROR=ON \
  -DHOVERFARE_SANITIZE=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
cmake --build build-test -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300
# Every fuzz target replays its corpus, then tries a fixed number of inputs from a fixed seed
# (libFuzzer needs clang). Only the fuzz targets and what they link are built.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERFARE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$jobs"
tools/format.sh --check
git diff --exit-code --stat
