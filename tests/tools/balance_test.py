#!/usr/bin/python3
"""tools/balance.py against a stand-in for the game: the runs it starts, the table it writes from
their reports, the thumbnails, and its answers to a level never finished and to a bad report."""
import importlib.util
import json
import os
import stat
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
loader = importlib.util.spec_from_file_location("balance", ROOT / "tools/balance.py")
balance = importlib.util.module_from_spec(loader)
loader.loader.exec_module(balance)

# Plays level N in 10 N + D + S seconds, except level 2 at NightMare, which it never finishes (caught
# five times). The clown chases D / 2 times a run and catches once at NightMare with seed 1.
FAKE_GAME = r'''#!/usr/bin/python3
import json, sys
a = sys.argv[1:]
def value(name): return a[a.index(name) + 1]
if "--map" in a:
    open(a[a.index("--map") + 2], "wb").write(b"png")
    sys.exit(0)
level, d, s = int(value("--autoplay")), int(value("--difficulty")), int(value("--seed"))
finished = not (level == 2 and d == 4)
caught = 5 if not finished else 1 if d == 4 and s == 1 else 0
with open(value("--autoplay-report"), "a") as f:
    f.write(json.dumps({"level": level, "difficulty": d, "seed": s, "finished": finished,
                        "firstTry": finished and caught == 0, "seconds": 10.0 * level + d + s, "steps": 4,
                        "stepsTotal": 4, "chases": d // 2, "caught": caught, "path": [[0, 0], [1, 1]]}) + "\n")
sys.exit(0 if finished else 1)
'''


class Balance(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = Path(self.folder.name)
        self.game = self.dir / "nightward"
        self.game.write_text(FAKE_GAME)
        self.game.chmod(self.game.stat().st_mode | stat.S_IXUSR)
        self.out = self.dir / "docs/levels.md"

    def tearDown(self):
        self.folder.cleanup()

    def row(self, level, difficulty=None):
        """The level's line in the menus' table, or with a difficulty its line in its group's table."""
        lines = [l for l in self.out.read_text().splitlines() if l.startswith(f"| {level}:")]
        if difficulty is None:
            return lines[0]
        return next(l for l in lines[1:] if l.split(" | ")[1] == difficulty)

    def test_plays_every_level_difficulty_and_seed_and_tabulates_them(self):
        status = balance.main(["--nightward", str(self.game), "--levels", "1-2,14", "--seeds", "3", "--jobs", "4",
                               "--out", str(self.out), "--keep-reports", str(self.dir / "runs.jsonl")])
        self.assertEqual(status, 1)  # level 2 was never finished at NightMare
        self.assertEqual(len((self.dir / "runs.jsonl").read_text().splitlines()), 3 * 3 * 3)
        text = self.out.read_text()
        self.assertIn("Produced by `tools/balance.py --nightward", text)
        self.assertIn("seeds 1 to 3", text)
        # First try, with retries, runs chased, chases and catches a run, and the median seed (2)
        # gives 10 N + D + 2.
        for level, difficulty, cells in [
                (1, "Baby", "| 3/3 | 3/3 | 0/3 | 0.0 | 0.0 | 12.0 s |"),
                (1, "Ghost", "| 3/3 | 3/3 | 3/3 | 1.0 | 0.0 | 14.0 s |"),
                (1, "NightMare", "| 2/3 | 3/3 | 3/3 | 2.0 | 0.3 | 16.0 s |"),
                (2, "NightMare", "| 0/3 | 0/3 | 3/3 | 2.0 | 5.0 | never |")]:
            with self.subTest(level=level, difficulty=difficulty):
                self.assertTrue(self.row(level, difficulty).endswith(cells), self.row(level, difficulty))
        # The menus' pairing: groups 1 and 2 at Baby and Ghost, with the thumbnails.
        self.assertIn("| Baby | 3/3 | 3/3 | 0/3 | 0.0 | 0.0 | 12.0 s |", self.row(1))
        self.assertIn("![level 14](maps/level14.png) | Ghost | 3/3 | 3/3 | 3/3 | 1.0 | 0.0 | 144.0 s |", self.row(14))
        self.assertIn("Finished at the first try: group 1 at Baby 100% (6/6), group 2 at Ghost 100% (3/3).", text)
        self.assertTrue((self.dir / "docs/maps/level01.png").exists())
        self.assertIn("## Group 1: levels 1 to 13", text)
        self.assertIn("## Group 2: levels 14 to 26", text)
        self.assertNotIn("## Group 3", text)
        self.assertIn("Never finished at NightMare: level 2.", text)
        self.assertIn("Baby 12.0 s (level 1) to 22.0 s (level 2), up at 1 of 1 steps", text)
        self.assertIn("Finished at the first try: Baby 100% (6/6, 100% with retries), Ghost 100% (6/6, 100% with "
                      "retries), NightMare 33% (2/6, 50% with retries).", text)

    def test_builds_the_table_from_reports_and_refuses_a_bad_one(self):
        report = self.dir / "runs.jsonl"
        runs = [{"level": 27, "difficulty": 4, "seed": s, "finished": s != 3, "seconds": 30.0 + s} for s in (1, 2, 3)]
        report.write_text("".join(json.dumps(r) + "\n" for r in runs))
        status = balance.main(["--from-reports", str(report), "--no-maps", "--out", str(self.out)])
        self.assertEqual(status, 0)
        # An older record without firstTry or chases counts as never caught, never chased.
        self.assertIn("| NightMare | 2/3 | 2/3 | 0/3 | 0.0 | 0.0 | 31.5 s |", self.row(27))
        self.assertIn("Chased in half the runs or fewer at Ghost or NightMare: level 27.", self.out.read_text())
        self.assertIn("## Group 3: levels 27 to 40", self.out.read_text())

        report.write_text('{"level": 27}\nnot json\n')
        self.assertEqual(balance.main(["--from-reports", str(report), "--no-maps", "--out", str(self.out)]), 2)


if __name__ == "__main__":
    unittest.main()
