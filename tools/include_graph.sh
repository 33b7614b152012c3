#!/bin/sh
# Prints which folder includes which (a folder is a room of the house: platform/<layer>, zonechart,
# vellum, game/<room>; the program's main.cpp counts as the folder game) and fails when an include
# climbs a layer (platform -> zonechart, vellum or game; zonechart or vellum -> game; zonechart and
# vellum into each other), when a game room includes a room above it, or when folders include each
# other in a circle, however long. The game rooms' order, lowest first, is the one the build uses
# (HOVERFARE_GAME_ROOMS in game/CMakeLists.txt); the folder game, the program, sits above them all,
# and a game folder that the list does not name fails too.
# The arrows listed in tools/include_graph_known.txt are debts that are known and paid off one by
# one: they are shown as KNOWN and left out of the circle test; one that no longer exists fails too,
# so the list only shrinks.
# Usage: tools/include_graph.sh [source root]   (plain sh and awk, so a fresh machine can run it)
set -e
root=${1:-$(dirname "$0")/..}
cd "$root"
known=tools/include_graph_known.txt
[ -f "$known" ] || known=/dev/null
rooms=$(sed -n 's/^set(HOVERFARE_GAME_ROOMS \(.*\))$/\1/p' game/CMakeLists.txt 2>/dev/null)
if [ -z "$rooms" ]; then
  echo "include graph: no line set(HOVERFARE_GAME_ROOMS ...) in game/CMakeLists.txt: the game rooms have no order" >&2
  exit 1
fi

files=$(find platform zonechart vellum game -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
# Every quoted include as "file:line:text", then resolved as the compiler does: beside the including
# file, then the include roots (platform, game, the top).
# shellcheck disable=SC2086
grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files /dev/null |
  awk -v list="$files" '
    BEGIN { n = split(list, all, "\n"); for (i = 1; i <= n; i++) exists[all[i]] = 1 }
    function normal(path,   parts, n, out, i, m) {
      n = split(path, parts, "/"); m = 0
      for (i = 1; i <= n; i++) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == ".." && m > 0) { m--; continue }
        out[++m] = parts[i]
      }
      path = out[1]
      for (i = 2; i <= m; i++) path = path "/" out[i]
      return path
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      name = rest; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
      dir = file; sub(/\/[^\/]*$/, "", dir)
      split(dir "/" name "|platform/" name "|game/" name "|" name, candidates, "|")
      for (c = 1; c <= 4; c++) {
        target = normal(candidates[c])
        if (target in exists) { print file, line, target; break }
      }
    }' |
  awk -v known="$known" -v rooms="$rooms" '
    BEGIN {
      nrooms = split(rooms, order, " ")
      for (i = 1; i <= nrooms; i++) rank["game/" order[i]] = i
      rank["game"] = nrooms + 1
      while ((getline entry < known) > 0) {
        sub(/#.*/, "", entry); gsub(/[[:space:]]+/, " ", entry); sub(/^ /, "", entry); sub(/ $/, "", entry)
        if (entry != "") { debt[entry] = 1; debts++ }
      }
    }
    function room(path, parts, n) {
      n = split(path, parts, "/")
      if (parts[1] == "platform" || parts[1] == "game") return n > 2 ? parts[1] "/" parts[2] : parts[1]
      return parts[1]
    }
    function climbs(a, b) {
      # A game folder without a place in the order is reported as such, not as climbing.
      if (layer(a) == 2 && layer(b) == 2) return (a in rank) && (b in rank) && rank[b] > rank[a]
      return layer(b) > layer(a) || (layer(a) == 1 && layer(b) == 1)
    }
    function layer(r) {
      if (r ~ /^platform/) return 0
      if (r == "zonechart" || r == "vellum") return 1
      return 2
    }
    {
      from = room($1); to = room($3)
      for (k = 0; k < 2; k++) {
        r = k ? to : from
        if (layer(r) == 2 && !(r in rank) && !(r in unranked)) unranked[r] = k ? $3 : $1
      }
      if (from == to) next
      key = from " -> " to
      if (!(key in count)) { example[key] = $1 ":" $2; edges[++nedges] = key; src[key] = from; dst[key] = to }
      count[key]++
      nodes[from] = 1; nodes[to] = 1
      # Arrows that climb are reported as such; the circle test looks at the others.
      if (!(key in debt) && !climbs(from, to)) reach[from, to] = 1
    }
    END {
      n = 0
      for (r in nodes) names[++n] = r
      # Sorted by name, so the picture is the same on every machine.
      for (i = 2; i <= n; i++) for (j = i; j > 1 && names[j - 1] > names[j]; j--) { t = names[j]; names[j] = names[j - 1]; names[j - 1] = t }
      for (k = 1; k <= n; k++) for (i = 1; i <= n; i++) if ((names[i], names[k]) in reach)
        for (j = 1; j <= n; j++) if ((names[k], names[j]) in reach) reach[names[i], names[j]] = 1
      bad = 0
      for (i = 1; i <= n; i++) {
        printf "%s\n", names[i]
        for (e = 1; e <= nedges; e++) {
          key = edges[e]
          if (src[key] != names[i]) continue
          a = src[key]; b = dst[key]; note = ""
          if (climbs(a, b)) note = "   UPWARD"
          else if (key in debt) { note = "   KNOWN"; seen[key] = 1 }
          else if ((b, a) in reach) note = "   CYCLE"
          if (note != "" && note != "   KNOWN") bad++
          printf "  -> %-28s %4d  (%s)%s\n", b, count[key], example[key], note
        }
      }
      for (key in debt) if (!(key in seen)) { printf "include graph: the known arrow %s is gone; strike it from %s\n", key, known; bad++ }
      for (r in unranked) { printf "include graph: %s (%s) is no game room of HOVERFARE_GAME_ROOMS in game/CMakeLists.txt\n", r, unranked[r]; bad++ }
      if (bad) { printf "include graph: %d arrow(s) climb a layer or close a circle\n", bad; exit 1 }
      printf "include graph: %d folders, %d arrows, all pointing down (game rooms, lowest first: %s), no circle but the %d known\n", n, nedges, rooms, debts
    }'
