#!/bin/sh
# Sets up, builds and starts the game on the bundled data. Extra arguments go to the program.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERFARE_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/hoverfare "$@"
