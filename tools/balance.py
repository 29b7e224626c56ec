#!/usr/bin/python3
"""The balance table: the bot plays every level at Baby, Ghost and NightMare over several seeds,
and docs/levels.md gets, per level and difficulty, the share of runs finished at the first try and
with retries, the chases and catches a run sees and the median time, beside a thumbnail of its map.
Its first table is the game as the menus pair it: group 1 at Baby, group 2 at Ghost, group 3 at
NightMare.

  tools/balance.py                                  # levels 1-40, seeds 1-5, 4 runs at once
  tools/balance.py --levels 1-13 --seeds 3 --jobs 2
  tools/balance.py --keep-reports runs.jsonl        # ... and keep every run's record
  tools/balance.py --from-reports runs.jsonl        # the table again from records made before

Each run is one process:
  build/nightward --headless --prefs :memory: --seed S --difficulty D --autoplay N --autoplay-report F
and each thumbnail one more:
  build/nightward --map N docs/maps/levelNN.png --window 320x240 --autoplay-report F
with F holding the level's last NightMare run, so the map shows that run's path.

Exit status: 0; 1 when some level was never finished at NightMare; 2 on bad input (no
executable, a report that does not read, a run the game refused).
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DIFFICULTIES = [(0, "Baby"), (2, "Ghost"), (4, "NightMare")]
NAMES = dict(DIFFICULTIES)
# The three level groups, by the player's level numbers; the last of each is its set piece.
GROUPS = [(1, 13), (14, 26), (27, 40)]
# The mode the menus open each group with.
MENU_MODES = [0, 2, 4]
THUMBNAIL = "320x240"


class BadInput(Exception):
    pass


def parse_numbers(text, lo, hi, what="numbers"):
    """'1-13', '5' or '1,3,7-9' to a sorted list of numbers from lo to hi."""
    out = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        try:
            a, b = int(first), int(last or first)
        except ValueError:
            raise argparse.ArgumentTypeError(f"expected {what} like 1-13 or 5, found {text!r}")
        if not lo <= a <= b <= hi:
            raise argparse.ArgumentTypeError(f"{what} run from {lo} to {hi}, found {part!r}")
        out.update(range(a, b + 1))
    return sorted(out)


def parse_levels(text):
    """'1-13', '5' or '1,3,7-9' to a sorted list of level numbers from 1 to 40."""
    return parse_numbers(text, 1, 40, "levels")


def read_reports(paths):
    """Every record of the report files, in file order."""
    records = []
    for path in paths:
        try:
            lines = Path(path).read_text().splitlines()
        except OSError as e:
            raise BadInput(f"cannot read the report {path}: {e.strerror}")
        for number, line in enumerate(lines, 1):
            if not line.strip():
                continue
            try:
                record = json.loads(line)
            except json.JSONDecodeError as e:
                raise BadInput(f"{path}:{number}: not a JSON record: {e.msg}")
            if not isinstance(record, dict) or not isinstance(record.get("level"), int):
                raise BadInput(f"{path}:{number}: a record needs a level number")
            records.append(record)
    return records


def error_line(stderr):
    """The line of the game's standard error that says what went wrong."""
    lines = stderr.strip().splitlines() or ["(no message)"]
    return next((l for l in lines if l.startswith(("nightward:", "error:"))), lines[0])


def play(exe, level, difficulty, seed, folder, timeout):
    """One bot run; its report record (a failed one when the run left none)."""
    report = Path(folder) / f"run-{level:02d}-{difficulty}-{seed}.jsonl"
    command = [str(exe), "--headless", "--prefs", ":memory:", "--seed", str(seed), "--difficulty", str(difficulty),
               "--autoplay", str(level), "--autoplay-report", str(report)]
    failed = {"level": level, "difficulty": difficulty, "seed": seed, "finished": False, "seconds": None}
    try:
        done = subprocess.run(command, cwd=ROOT, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return dict(failed, error=f"no end after {timeout} s")
    if done.returncode == 2:
        message = error_line(done.stderr)
        raise BadInput(f"level {level}, difficulty {difficulty}, seed {seed}: the game refused the run: {message}")
    runs = [r for r in read_reports([report]) if r["level"] == level] if report.exists() else []
    if not runs:
        return dict(failed, error=f"no report (exit status {done.returncode})")
    return dict(runs[-1], difficulty=difficulty, seed=seed)


class Summary:
    """One level at one difficulty over its runs."""

    def __init__(self, runs):
        self.played = len(runs)
        self.first_try = sum(1 for r in runs if r.get("finished") and r.get("firstTry", r.get("caught", 0) == 0))
        self.finished = sum(1 for r in runs if r.get("finished"))
        self.chased = sum(1 for r in runs if (r.get("chases") or 0) > 0)
        self.chases = sum(r.get("chases") or 0 for r in runs)
        self.catches = sum(r.get("caught") or 0 for r in runs)
        times = [r["seconds"] for r in runs if r.get("finished") and isinstance(r.get("seconds"), (int, float))]
        self.median = statistics.median(times) if times else None

    def cells(self):
        """First try, with retries, runs chased, chases and catches a run, median time."""
        if not self.played:
            return [""] * 6
        n = self.played
        return [f"{self.first_try}/{n}", f"{self.finished}/{n}", f"{self.chased}/{n}", f"{self.chases / n:.1f}",
                f"{self.catches / n:.1f}", f"{self.median:.1f} s" if self.median is not None else "never"]


def summarise(runs):
    """(finished, played, median seconds of the finished runs or None)."""
    s = Summary(runs)
    return s.finished, s.played, s.median


def menu_difficulty(level):
    """The difficulty the menus open a level's group with."""
    return next(MENU_MODES[i] for i, (first, last) in enumerate(GROUPS) if first <= level <= last)


def level_names(content):
    try:
        data = json.loads((Path(content) / "data/levels.json").read_text())
        return {i + 1: rec.get("levelName", "") for i, rec in enumerate(data["fields"]["levels"])}
    except (OSError, ValueError, KeyError, TypeError):
        return {}


def pooled(levels, by_key, difficulty):
    """(first-try finishes, finishes, runs) over the levels at one difficulty."""
    sums = [Summary(by_key.get((n, difficulty), [])) for n in levels]
    return sum(s.first_try for s in sums), sum(s.finished for s in sums), sum(s.played for s in sums)


def group_note(levels, by_key):
    """A line on the group's curve: how the median time grows from level to level at each
    difficulty, how often each is finished at the first try, and the levels NightMare never lets go."""
    parts = []
    for d, name in DIFFICULTIES:
        timed = [(n, m) for n in levels for m in [Summary(by_key.get((n, d), [])).median] if m is not None]
        if len(timed) < 2:
            continue
        rises = sum(1 for (_, x), (_, y) in zip(timed, timed[1:]) if y > x)
        longest = max(timed, key=lambda t: t[1])
        parts.append(f"{name} {timed[0][1]:.1f} s (level {timed[0][0]}) to {timed[-1][1]:.1f} s "
                     f"(level {timed[-1][0]}), up at {rises} of {len(timed) - 1} steps, longest level {longest[0]}")
    note = ("Median time across the group: " + "; ".join(parts) + ".") if parts else ""
    rates = []
    for d, name in DIFFICULTIES:
        first, finished, played = pooled(levels, by_key, d)
        if played:
            rates.append(f"{name} {first / played:.0%} ({first}/{played}, {finished / played:.0%} with retries)")
    if rates:
        note += " Finished at the first try: " + ", ".join(rates) + "."
    never = [n for n in levels if (lambda s: s.played > 0 and s.finished == 0)(Summary(by_key.get((n, 4), [])))]
    if never:
        note += " Never finished at NightMare: " + ", ".join(f"level {n}" for n in never) + "."
    unchased = [n for n in levels for d in (2, 4) if (lambda s: s.played > 0 and s.chased * 2 <= s.played)(
        Summary(by_key.get((n, d), [])))]
    if unchased:
        note += " Chased in half the runs or fewer at Ghost or NightMare: " + ", ".join(
            f"level {n}" for n in sorted(set(unchased))) + "."
    return note.strip() or "No runs in this group."


COLUMNS = "First try | With retries | Chased | Chases | Catches | Median"
COLUMN_RULE = "---:|---:|---:|---:|---:|---:|"


def name_cell(n, names):
    return f"{n}: {names.get(n, '').split(': ', 1)[-1]}".rstrip(": ")


def render(records, levels, names, seeds_text, command, maps_folder):
    """docs/levels.md as text."""
    by_key = {}
    for r in records:
        by_key.setdefault((r["level"], r.get("difficulty")), []).append(r)
    out = ["# Levels", "",
           "Every level as the bot plays it. Per level and difficulty: the runs finished at the first try (never "
           "caught) and with retries (restarted from the failed panel after a catch, up to five catches), the runs "
           "in which the clown chased the bot, the chases and catches a run sees on average, and the median game "
           "time of the finished runs. The thumbnail is the level's map (`nightward --map`) with the path of its "
           "last NightMare run.", "",
           f"Produced by `{command}` on {datetime.date.today().isoformat()}. Each run is "
           "`build/nightward --headless --prefs :memory: --seed S --difficulty D --autoplay N "
           f"--autoplay-report F`, for D in 0 (Baby), 2 (Ghost), 4 (NightMare) and {seeds_text}; each thumbnail is "
           f"`build/nightward --map N docs/maps/levelNN.png --window {THUMBNAIL} --autoplay-report F`.", "",
           "Map colours: blue the walkable mesh, light grey walls, orange doors, red the clown's route and "
           "waypoints, a blue dot the start (its tick the way the player faces), green the exit, yellow the "
           "objectives numbered in quest order, magenta the bot's path.", "",
           "To make it again after changing a level or the bot: build (`cmake --build --preset default`), then "
           "`tools/balance.py` (every level, seeds 1 to 5, 4 runs at once; `--levels 27-40 --seeds 3 --jobs 2` for a "
           "part, `--keep-reports FILE` keeps every run's record and `--from-reports FILE` makes the table from "
           "them again without playing).", "",
           "## Through the menus", "",
           "Each level at the mode the menus open its group with: group 1 at Baby, group 2 at Ghost, group 3 at "
           "NightMare.", "",
           "| Level | Map | Mode | " + COLUMNS + " |", "|---|---|---|" + COLUMN_RULE]
    menu_groups = []
    for number, (first, last) in enumerate(GROUPS, 1):
        group = [n for n in levels if first <= n <= last]
        if not group:
            continue
        d = MENU_MODES[number - 1]
        for n in group:
            thumb = maps_folder / f"level{n:02d}.png" if maps_folder else None
            picture = f"![level {n}](maps/level{n:02d}.png)" if thumb and thumb.exists() else ""
            out.append("| " + " | ".join([name_cell(n, names), picture, NAMES[d],
                                          *Summary(by_key.get((n, d), [])).cells()]) + " |")
        first_try, finished, played = pooled(group, by_key, d)
        if played:
            menu_groups.append(f"group {number} at {NAMES[d]} {first_try / played:.0%} ({first_try}/{played})")
    if menu_groups:
        out += ["", "Finished at the first try: " + ", ".join(menu_groups) + "."]
    out.append("")
    for number, (first, last) in enumerate(GROUPS, 1):
        group = [n for n in levels if first <= n <= last]
        if not group:
            continue
        out += [f"## Group {number}: levels {first} to {last}", "",
                "| Level | Difficulty | " + COLUMNS + " |", "|---|---|" + COLUMN_RULE]
        for n in group:
            for d, name in DIFFICULTIES:
                summary = Summary(by_key.get((n, d), []))
                if summary.played:
                    out.append("| " + " | ".join([name_cell(n, names), name, *summary.cells()]) + " |")
        out += ["", group_note(group, by_key), ""]
    return "\n".join(out)


def draw_thumbnails(exe, records, levels, maps_folder, folder, jobs):
    """docs/maps/levelNN.png: each level's map with the path of its last NightMare run."""
    maps_folder.mkdir(parents=True, exist_ok=True)
    tasks = []
    for n in levels:
        runs = [r for r in records if r["level"] == n and r.get("difficulty") == 4]
        report = Path(folder) / f"last-{n:02d}.jsonl"
        report.write_text(json.dumps(runs[-1]) + "\n" if runs else "")
        tasks.append([str(exe), "--map", str(n), str(maps_folder / f"level{n:02d}.png"), "--window", THUMBNAIL,
                      "--autoplay-report", str(report)])
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for task, done in zip(tasks, pool.map(lambda c: subprocess.run(c, capture_output=True, text=True), tasks)):
            if done.returncode != 0:
                message = error_line(done.stderr)
                raise BadInput(f"no map of level {task[2]}: {message}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--nightward", type=Path, default=ROOT / "build/nightward", help="the game executable")
    parser.add_argument("--levels", type=parse_levels, default=list(range(1, 41)), help="levels to play, e.g. 1-13")
    parser.add_argument("--seeds", type=int, default=5, help="seeds 1 to this, per level and difficulty")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 2),
                        help="runs at once (4 unless given: the runs share the machine)")
    parser.add_argument("--timeout", type=float, default=300, help="seconds one run may take before it counts as failed")
    parser.add_argument("--out", type=Path, default=ROOT / "docs/levels.md", help="the table to write")
    parser.add_argument("--no-maps", action="store_true", help="leave the thumbnails out")
    parser.add_argument("--keep-reports", type=Path, metavar="FILE",
                        help="also write every run's record here, for --from-reports later")
    parser.add_argument("--from-reports", nargs="+", metavar="REPORT", help="build the table from these reports, play nothing")
    args = parser.parse_args(argv)
    if args.seeds < 1 or args.jobs < 1:
        parser.error("--seeds and --jobs need at least 1")
    command = shlex.join(["tools/balance.py", *argv])
    maps_folder = None if args.no_maps else args.out.parent / "maps"
    try:
        needs_game = not args.from_reports or maps_folder
        if needs_game and not os.access(args.nightward, os.X_OK):
            raise BadInput(f"no executable {args.nightward} (build it first: cmake --build --preset default)")
        with tempfile.TemporaryDirectory(prefix="nw-balance-") as folder:
            if args.from_reports:
                records = read_reports(args.from_reports)
                levels = sorted({r["level"] for r in records if r["level"] in args.levels})
                seeds_text = "the seeds of the reports " + ", ".join(args.from_reports)
            else:
                levels = args.levels
                seeds_text = f"seeds 1 to {args.seeds}" if args.seeds > 1 else "seed 1"
                jobs = [(n, d, s) for n in levels for d, _ in DIFFICULTIES for s in range(1, args.seeds + 1)]
                with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                    records = list(pool.map(lambda j: play(args.nightward, *j, folder, args.timeout), jobs))
            if args.keep_reports:
                args.keep_reports.write_text("".join(json.dumps(r) + "\n" for r in records))
            if maps_folder:
                draw_thumbnails(args.nightward, records, levels, maps_folder, folder, args.jobs)
            args.out.parent.mkdir(parents=True, exist_ok=True)
            args.out.write_text(render(records, levels, level_names(ROOT / "content"), seeds_text, command, maps_folder))
    except BadInput as e:
        print(f"balance.py: {e}", file=sys.stderr)
        return 2
    print(f"balance.py: {len(records)} runs of {len(levels)} levels; the table is in {args.out}")
    never = [n for n in levels if (lambda s: s[1] > 0 and s[0] == 0)(summarise(
        [r for r in records if r["level"] == n and r.get("difficulty") == 4]))]
    if never:
        print("balance.py: never finished at NightMare: " + ", ".join(map(str, never)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
