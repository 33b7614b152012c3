#!/bin/sh
# The include checker catches what it is there for: on a copy of the sources, an include planted
# where the layers forbid it must fail the check and be named, and the untouched copy must pass.
# Usage: tools/include_graph_test.sh [source root]   (the CTest test include_graph_plants)
set -e
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
checker=$root/tools/include_graph.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/include_graph_test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The sources the checker reads, and the list of the game rooms' order.
mkdir -p "$scratch/tree"
(cd "$root" && find platform zonechart vellum game -type f \( -name '*.h' -o -name '*.cpp' \) -print |
  tar -cf - -T - game/CMakeLists.txt) | (cd "$scratch/tree" && tar -xf -)
mkdir -p "$scratch/tree/tools"
[ -f "$root/tools/include_graph_known.txt" ] && cp "$root/tools/include_graph_known.txt" "$scratch/tree/tools/"

failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

# check <case> <expected exit: pass|fail> [text the report must hold]
check() {
  if sh "$checker" "$scratch/case" > "$scratch/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$2" ]; then
    fail "$1: the checker should $2, it did $got"
    sed 's/^/    /' "$scratch/out" | tail -5
  elif [ -n "$3" ] && ! grep -q -- "$3" "$scratch/out"; then
    fail "$1: the report does not hold \"$3\""
    sed 's/^/    /' "$scratch/out" | tail -5
  else
    echo "ok: $1"
  fi
}

# plant <case> <file> <line>: a fresh copy of the tree (links to its files) with the line appended
# to a file of its own.
plant() {
  rm -rf "$scratch/case"
  cp -al "$scratch/tree" "$scratch/case"
  if [ -n "$2" ]; then
    mkdir -p "$(dirname "$scratch/case/$2")"
    rm -f "$scratch/case/$2"
    if [ -f "$scratch/tree/$2" ]; then cp "$scratch/tree/$2" "$scratch/case/$2"; fi
    printf '%s\n' "$3" >> "$scratch/case/$2"
  fi
}

plant "untouched" "" ""
check "the tree as it is" pass "all pointing down"

# The hud sits below the hazards: its radar may not include one.
plant "hud up to hazards" game/hud/radar.cpp '#include "hazards/laser.h"'
check "an include of a room above (hud -> hazards)" fail "game/hazards .*UPWARD"

# Rooms far apart: the lowest room including the application.
plant "common up to app" game/common/game_host.cpp '#include "app/hoverfare.h"'
check "an include of a room far above (common -> app)" fail "game/app .*UPWARD"

# Downward includes stay allowed, skipping rooms too.
plant "screens down to common" game/screens/screen_frame.cpp '#include "common/planet_names.h"'
check "an include of a room below (screens -> common)" pass "all pointing down"

# The layers under the game still hold.
plant "platform up to game" platform/tessel/kv_string.h '#include "common/game_host.h"'
check "the platform including the game" fail "UPWARD"

# A new game folder must be given its place in the order.
plant "room without a layer" game/newroom/thing.cpp '#include "common/game_host.h"'
check "a game folder the order does not name" fail "game/newroom .*is no game room"

# Without the order the checker cannot judge the rooms, and says so.
plant "no order" "" ""
sed -i '/^set(HOVERFARE_GAME_ROOMS /d' "$scratch/case/game/CMakeLists.txt"
check "no room order in game/CMakeLists.txt" fail "HOVERFARE_GAME_ROOMS"

if [ "$failures" -ne 0 ]; then
  echo "include graph test: $failures case(s) failed"
  exit 1
fi
echo "include graph test: every case as expected"
