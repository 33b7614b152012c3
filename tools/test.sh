#!/bin/sh
# Sets up, builds (warnings as errors, address and undefined-behaviour sanitizers) and runs every test,
# headless: each GoogleTest case in a process of its own, each test binary whole, once in order and
# once shuffled with a fixed seed (CTest label "whole", cmake/HoverfareTest.cmake), and the fuzz
# targets. Then the formatting, and that no test changed a tracked file or left one behind in the
# tree. See docs/testing.md.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh --test
jobs=$(nproc)
# One build serves the tests and the fuzz targets: every library is built once, with the address and
# undefined-behaviour sanitizers and libFuzzer's coverage hooks (which cost the tests little), and
# the tests and the fuzz targets link the same libraries. Clang compiles the sanitized build in about
# a third of gcc's time, and libFuzzer needs it anyway; the program itself builds with the system's
# compiler. Line tables are all the sanitizers' reports need (file:line in every frame); full debug
# info made the compiles an eighth slower.
# LLVM's linker links the sanitized programs in less than half the time of the system's.
flags="-O2 -g1 -DNDEBUG"
CC=clang CXX=clang++ cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERFARE_WERROR=ON \
  -DHOVERFARE_SANITIZE=ON -DHOVERFARE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
cmake --build build-test -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every test, the fuzz targets among them: each replays its corpus, then tries a fixed number of
# inputs from a fixed seed (label fuzz).
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300
tools/format.sh --check
git diff --exit-code --stat
# A file a test wrote into the tree and left there shows as untracked (the build trees are ignored).
left=$(git status --porcelain --untracked-files=all)
if [ -n "$left" ]; then
  printf '%s\n' "$left"
  echo "tools/test.sh: the tests changed or left files in the source tree" >&2
  exit 1
fi
