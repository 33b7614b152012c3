#!/usr/bin/env python3
"""Flies every bundled level's route, in the standard game and in EXPERT, over many seeds of the
random numbers, and prints per level and mode how many runs passed and, for each failure, the seed,
the route step and what ended the cab. Not part of CI (see docs/testing.md).

    tools/route_sweep.py [--seeds N] [--first S] [-j JOBS] [--build DIR] [--no-build] [ROW...]

ROW picks rows by a part of their name (SKILL2_Level_003, Expert, SKILL1_Level_002_Standard).
Each run is one case of level_route_tests in a process of its own with HOVERFARE_SEED set.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CASE = "EveryLevel/BundledLevelRoute.FlownToItsEnd/"


def build(build_dir, jobs):
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "level_route_tests"],
                   check=True, stdout=subprocess.DEVNULL)


def environment(seed):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if seed is not None:
        env["HOVERFARE_SEED"] = str(seed)
    return env


def rows(binary):
    """The rows (level and mode) the binary holds, in its order."""
    out = subprocess.run([binary, "--gtest_list_tests"], env=environment(1), check=True,
                         capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        m = re.match(r"\s+FlownToItsEnd/(\S+)_Seed\d+", line)
        if m and m.group(1) not in names:
            names.append(m.group(1))
    return names


def fly(binary, row, seed, timeout):
    """One run: (passed, step, what ended the cab)."""
    try:
        run = subprocess.run([binary, "--gtest_filter=" + CASE + row + "_Seed" + str(seed)],
                             env=environment(seed), capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return False, "-", "the run took longer than %d s" % timeout
    if run.returncode == 0 and "[  PASSED  ] 1 test" in run.stdout:
        return True, "", ""
    for line in run.stdout.splitlines():
        if line.startswith("route-failure|"):
            parts = line.split("|", 5)
            if len(parts) == 6:
                return False, parts[4], parts[5]
    if "Running 0 tests" in run.stdout:
        return False, "-", "no such case"
    # No line of the route's own: the process itself failed (a sanitizer, a missing library).
    lines = [l for l in (run.stdout + run.stderr).splitlines() if l.strip() and not l.startswith("[")]
    return False, "-", "exit %d: %s" % (run.returncode, lines[-1] if lines else "no output")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=50, help="how many seeds per row (default 50)")
    parser.add_argument("--first", type=int, default=1, help="the first seed (default 1)")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1, help="runs at once (default: nproc)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-rel"), help="the Release build folder")
    parser.add_argument("--no-build", action="store_true", help="use the build as it is")
    parser.add_argument("--timeout", type=int, default=900, help="seconds one run may take")
    parser.add_argument("row", nargs="*", help="only rows whose name holds one of these")
    args = parser.parse_args()

    if not args.no_build:
        build(args.build, args.jobs)
    binary = os.path.join(args.build, "bin", "level_route_tests")
    picked = [r for r in rows(binary) if not args.row or any(p in r for p in args.row)]
    if not picked:
        sys.exit("no row matches " + " ".join(args.row))
    seeds = list(range(args.first, args.first + args.seeds))
    print("flying %d rows x %d seeds (%d..%d), %d at once" % (len(picked), len(seeds), seeds[0], seeds[-1],
                                                               args.jobs), flush=True)

    started = time.time()
    results = collections.defaultdict(dict)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = {pool.submit(fly, binary, row, seed, args.timeout): (row, seed) for row in picked for seed in seeds}
        for n, done in enumerate(concurrent.futures.as_completed(runs), 1):
            row, seed = runs[done]
            results[row][seed] = done.result()
            if n % 50 == 0:
                print("  %d/%d runs, %.0f s" % (n, len(runs), time.time() - started), file=sys.stderr, flush=True)

    print()
    print("| level | mode | passed | failures (seed: step: what ended the cab) |")
    print("|---|---|---|---|")
    failed_rows = 0
    for row in picked:
        level, mode = row.rsplit("_", 1)
        outcome = results[row]
        passed = sum(1 for s in seeds if outcome[s][0])
        failed_rows += passed < len(seeds)
        print("| %s | %s | %d/%d | %s |" % (level, mode, passed, len(seeds), "<br>".join(
            "%d: %s: %s" % (s, outcome[s][1], outcome[s][2]) for s in seeds if not outcome[s][0])))
    print()
    print("command: tools/route_sweep.py --seeds %d --first %d%s; %.0f s" % (
        args.seeds, args.first, "".join(" " + r for r in args.row), time.time() - started))
    return 1 if failed_rows else 0


if __name__ == "__main__":
    sys.exit(main())
