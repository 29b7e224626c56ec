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

# Plays level N in 10 N + D + S seconds, except level 2 at NightMare, which it never finishes.
FAKE_GAME = r'''#!/usr/bin/python3
import json, sys
a = sys.argv[1:]
def value(name): return a[a.index(name) + 1]
if "--map" in a:
    open(a[a.index("--map") + 2], "wb").write(b"png")
    sys.exit(0)
level, d, s = int(value("--autoplay")), int(value("--difficulty")), int(value("--seed"))
finished = not (level == 2 and d == 4)
with open(value("--autoplay-report"), "a") as f:
    f.write(json.dumps({"level": level, "difficulty": d, "seed": s, "finished": finished,
                        "seconds": 10.0 * level + d + s, "steps": 4, "stepsTotal": 4, "caught": 0,
                        "path": [[0, 0], [1, 1]]}) + "\n")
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

    def row(self, level):
        return next(l for l in self.out.read_text().splitlines() if l.startswith(f"| {level}:"))

    def test_plays_every_level_difficulty_and_seed_and_tabulates_them(self):
        status = balance.main(["--nightward", str(self.game), "--levels", "1-2,14", "--seeds", "3", "--jobs", "4",
                               "--out", str(self.out), "--keep-reports", str(self.dir / "runs.jsonl")])
        self.assertEqual(status, 1)  # level 2 was never finished at NightMare
        self.assertEqual(len((self.dir / "runs.jsonl").read_text().splitlines()), 3 * 3 * 3)
        text = self.out.read_text()
        self.assertIn("Produced by `tools/balance.py --nightward", text)
        self.assertIn("seeds 1 to 3", text)
        # Baby, Ghost and NightMare: 3 of 3 finished, the median seed (2) gives 10 N + D + 2.
        self.assertIn("| 3/3 | 12.0 s | 3/3 | 14.0 s | 3/3 | 16.0 s |", self.row(1))
        self.assertIn("| 3/3 | 22.0 s | 3/3 | 24.0 s | 0/3 | never |", self.row(2))
        self.assertIn("![level 14](maps/level14.png)", self.row(14))
        self.assertTrue((self.dir / "docs/maps/level01.png").exists())
        self.assertIn("## Group 1: levels 1 to 13", text)
        self.assertIn("## Group 2: levels 14 to 26", text)
        self.assertNotIn("## Group 3", text)
        self.assertIn("Never finished at NightMare: level 2.", text)
        self.assertIn("Baby 12.0 s (level 1) to 22.0 s (level 2), up at 1 of 1 steps", text)

    def test_builds_the_table_from_reports_and_refuses_a_bad_one(self):
        report = self.dir / "runs.jsonl"
        runs = [{"level": 27, "difficulty": 4, "seed": s, "finished": s != 3, "seconds": 30.0 + s} for s in (1, 2, 3)]
        report.write_text("".join(json.dumps(r) + "\n" for r in runs))
        status = balance.main(["--from-reports", str(report), "--no-maps", "--out", str(self.out)])
        self.assertEqual(status, 0)
        self.assertIn("| 2/3 | 31.5 s |", self.row(27))
        self.assertIn("## Group 3: levels 27 to 40", self.out.read_text())

        report.write_text('{"level": 27}\nnot json\n')
        self.assertEqual(balance.main(["--from-reports", str(report), "--no-maps", "--out", str(self.out)]), 2)


if __name__ == "__main__":
    unittest.main()
