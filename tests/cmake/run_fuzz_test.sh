#!/bin/sh
# cmake/RunFuzz.cmake fails when the fuzz step did not do what it was asked: each case runs it on a
# stand-in for a fuzz target, which prints libFuzzer's INITED and DONE lines as libFuzzer counts
# them (one empty input, then every corpus file that is not empty, or a newline of its own when
# there is none, then the new inputs up to -runs), less SHORT new inputs at the end.
# Usage: tests/cmake/run_fuzz_test.sh [source root]   (the CTest test run_fuzz_checks)
set -e
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/run_fuzz_test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cat > "$scratch/fuzzer" <<'STANDIN'
#!/bin/sh
runs=0 list=""
for arg in "$@"; do
  case $arg in
    -runs=*) runs=${arg#-runs=} ;;
    -seed_inputs=@*) list=${arg#-seed_inputs=@} ;;
  esac
done
replayed=1
for input in $(tr ',' ' ' < "$list"); do
  if [ -s "$input" ]; then replayed=$((replayed + 1)); fi
done
# With no file to replay, libFuzzer starts from an input of its own, a newline.
if [ "$replayed" -eq 1 ]; then replayed=2; fi
printf '#%d\tINITED cov: 1 ft: 1 corp: 1/1b\n' "$replayed" >&2
printf '#%d\tDONE   cov: 1 ft: 1 corp: 1/1b\n' "$((runs - ${SHORT:-0}))" >&2
STANDIN
chmod +x "$scratch/fuzzer"

failures=0
# check <case> <corpus files: empty|seed|both|none> <new inputs short> <pass|fail> [text the output must hold]
check() {
  rm -rf "$scratch/corpus"
  mkdir -p "$scratch/corpus"
  case $2 in
    empty) : > "$scratch/corpus/empty" ;;
    seed) printf 'seed' > "$scratch/corpus/seed" ;;
    both) : > "$scratch/corpus/empty" && printf 'seed' > "$scratch/corpus/seed" ;;
  esac
  if SHORT=$3 cmake -DFUZZER="$scratch/fuzzer" -DCORPUS="$scratch/corpus" -DSCRATCH="$scratch/new" \
    -DARTIFACTS="$scratch/findings" -DNEW=5 -P "$root/cmake/RunFuzz.cmake" > "$scratch/out" 2>&1; then
    got=pass
  else
    got=fail
  fi
  if [ "$got" != "$4" ]; then
    echo "FAILED: $1: RunFuzz.cmake should $4, it did $got"
    sed 's/^/    /' "$scratch/out" | tail -8
    failures=$((failures + 1))
  elif [ -n "$5" ] && ! grep -q -- "$5" "$scratch/out"; then
    echo "FAILED: $1: the output does not hold \"$5\""
    sed 's/^/    /' "$scratch/out" | tail -8
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}

check "a run that makes the new inputs asked for" seed 0 pass "made 5 new inputs"
check "an empty file beside a seed (the first empty input stands for it)" both 0 pass "replayed the corpus, 1 inputs"
check "a run that makes one new input fewer than asked" seed 1 fail "made 4 new inputs instead of 5"
check "a run that makes none" seed 5 fail "made 0 new inputs instead of 5"
check "a corpus of one empty file" empty 0 fail "holds only empty files"
check "an empty corpus folder" none 0 fail "holds no input"

if [ "$failures" -gt 0 ]; then
  echo "run_fuzz_test: $failures case(s) failed"
  exit 1
fi
echo "run_fuzz_test: every case as expected"
