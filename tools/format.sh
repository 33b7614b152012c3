#!/bin/sh
# Formats our C++ sources with clang-format; --check only reports.
set -e
cd "$(dirname "$0")/.."
files=$(git ls-files '*.h' '*.cpp' | grep -v '^data/')
[ -n "$files" ] || exit 0
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror $files
else
  clang-format -i $files
fi
