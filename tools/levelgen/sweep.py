#!/usr/bin/python3
"""Plays the bot over levels x difficulties x seeds at once and prints a table: per level and
difficulty, the runs finished, the median time of those, the catches of every run and the runs with a chase (h).

  tools/levelgen/sweep.py                              # levels 1-40, Baby/Ghost/NightMare, seeds 1-5
  tools/levelgen/sweep.py --levels 2-5,13 --difficulties 4 --seeds 1-3 --jobs 8
  tools/levelgen/sweep.py --reports runs/              # also keep each run's report (the bot's path)

A quick tool for tuning plans; tools/balance.py writes the table of docs/levels.md.
"""
import argparse
import concurrent.futures
import os
import statistics
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from balance import BadInput, parse_numbers as numbers, play  # noqa: E402  one runner for both tables
NAMES = {0: "Baby", 1: "Easy", 2: "Ghost", 3: "Hard", 4: "NightMare"}


def cell(runs):
    done = [r for r in runs if r.get("finished")]
    median = f"{statistics.median(r['seconds'] for r in done):5.0f}s" if done else "    -"
    caught = sum(r.get("caught") or 0 for r in runs)
    chased = sum(1 for r in runs if r.get("chases"))
    return f"{len(done)}/{len(runs)} {median} c{caught:<2d} h{chased}"


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--nightward", type=Path, default=ROOT / "build/nightward")
    p.add_argument("--levels", type=lambda t: numbers(t, 1, 40), default=list(range(1, 41)))
    p.add_argument("--difficulties", type=lambda t: numbers(t, 0, 4), default=[0, 2, 4])
    p.add_argument("--seeds", type=lambda t: numbers(t, 0, 10**6), default=list(range(1, 6)))
    p.add_argument("--jobs", type=int, default=8)
    p.add_argument("--timeout", type=float, default=120, help="wall seconds before a run is killed")
    p.add_argument("--reports", type=Path, help="keep each run's report in this folder")
    p.add_argument("--runs", action="store_true", help="also print every run that failed")
    a = p.parse_args(argv)
    if not os.access(a.nightward, os.X_OK):
        p.error(f"no executable {a.nightward}")
    jobs = [(n, d, s) for n in a.levels for d in a.difficulties for s in a.seeds]
    with tempfile.TemporaryDirectory(prefix="nw-sweep-") as tmp:
        folder = a.reports or Path(tmp)
        folder.mkdir(parents=True, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            try:
                runs = list(pool.map(lambda j: play(a.nightward, *j, folder, a.timeout), jobs))
            except BadInput as e:
                print(f"sweep.py: {e}", file=sys.stderr)
                return 2
    seeds = f"seeds {a.seeds[0]}-{a.seeds[-1]}" if len(a.seeds) > 1 else f"seed {a.seeds[0]}"
    print(f"level | " + " | ".join(f"{NAMES[d]:>9s} fin  med  catches chased" for d in a.difficulties) + f"   ({seeds})")
    for n in a.levels:
        row = [cell([r for r in runs if r["level"] == n and r["difficulty"] == d]) for d in a.difficulties]
        print(f"{n:5d} | " + " | ".join(f"{c:>24s}" for c in row))
    for d in a.difficulties:
        mine = [r for r in runs if r["difficulty"] == d]
        print(f"{NAMES[d]}: {sum(bool(r.get('finished')) for r in mine)}/{len(mine)} finished")
        calm = [n for n in a.levels if not any(r.get("chases") for r in mine if r["level"] == n)]
        print(f"{NAMES[d]}: no chase in any run on {len(calm)} of {len(a.levels)} levels: {' '.join(map(str, calm))}")
    if a.runs:
        for r in runs:
            if not r.get("finished"):
                print(f"  failed: level {r['level']} {NAMES[r['difficulty']]} seed {r['seed']}: "
                      f"steps {r.get('steps')}/{r.get('stepsTotal')}, caught {r.get('caught', 0)}, {r.get('seconds')} s {r.get('error', '')}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
