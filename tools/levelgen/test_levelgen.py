#!/usr/bin/python3
"""The generator's answers to broken plans: one error naming the plan's line and what is wrong.
Run: /usr/bin/python3 tools/levelgen/test_levelgen.py"""
import contextlib
import io
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import levelgen  # noqa: E402
from planfile import PlanError, read  # noqa: E402

GOOD = '''set style=ward code=4711
set note="The code is on the wall."
map
############
#n.S.....0.#
#p....1....#
#k.........#
#####AA#####
#f........E#
############
end
n = note
p = projector
k = keypad
A = door locked=1
f = fusebox
quest n "Read the note"
quest k "Open the keypad" -> open A
quest f "Place the fuse"
quest E "Leave"
'''


def build(text):
    with tempfile.TemporaryDirectory() as d:
        path = pathlib.Path(d) / "level05.plan"
        path.write_bytes(text if isinstance(text, bytes) else text.encode("utf-8"))
        return levelgen.build(read(path), 5)


def with_timer(seconds):
    """GOOD with a timer that the keypad starts and that opens the door when it runs out."""
    return GOOD.replace("f = fusebox\n", f"f = fusebox\nt = timer seconds={seconds} -> open A\n").replace(
        '"Open the keypad" -> open A', '"Open the keypad" -> start t')


class PlanErrors(unittest.TestCase):
    def test_the_good_plan_builds_with_its_walkthrough(self):
        files = build(GOOD)
        self.assertIn("content/levels/level05.json", files)
        walk = files["tests/game/levels/walkthroughs/level05.nwc"]
        self.assertIn('expect /HUD/QuestText Text.text "Place the fuse"', walk)
        self.assertIn("expect /Level05/Props/Door Door.isClosed false", walk)
        # Walked, not put in place: the walk key and the pointer move the player.
        self.assertNotIn("move /_FPSPlayer", walk)
        self.assertIn("prefs set difficultyLevel int 2", walk)
        self.assertIn("key w down", walk)

    def test_broken_plans_name_line_and_fault(self):
        cases = [
            ("unknown kind", GOOD.replace("f = fusebox", "f = fusebax"), ":16: unknown kind 'fusebax'"),
            ("letter not defined", GOOD.replace("#f........E#", "#f...q....E#"), "map row 6, column 6: 'q' is not defined"),
            ("door too narrow", GOOD.replace("#####AA#####", "#####A######"), ":15: A: a door way is at least 2 cells wide"),
            ("away from a wall", GOOD.replace("#n.S.....0.#\n#p", "#..S.....0.#\n#pn"), ":12: n (note) must stand against a wall"),
            ("no code", GOOD.replace("code=4711", ""), "set code=DIGITS"),
            ("exit not last", GOOD.replace('quest E "Leave"\n', ""), "the last quest step is the exit, E"),
            ("step behind a shut door", GOOD.replace(" -> open A", ""), ':19: quest f: f cannot be reached while this step is current'),
            ("unknown action", GOOD.replace("open A", "unlock A"), ":18: unknown action 'unlock A'"),
            ("edge of the map", GOOD.replace("#f........E#", "f.........E#"), "the map's edge must be wall or empty"),
            ("no waypoints", GOOD.replace("0", ".").replace("1....#", ".....#"), "the clown needs waypoints"),
            ("a byte that is not UTF-8", GOOD.encode().replace(b"Read the note", b"Read the n\xf6te"),
             ":17: not UTF-8: byte 0xf6 at column 20"),
            ("an unclosed quote after ->", GOOD.replace("-> open A", '-> open A; caption "It clicks'), ":18: bad quoting"),
            ("actions with nothing before them", GOOD.replace('quest E "Leave"', '-> open A\nquest E "Leave"'),
             ":20: actions (->) follow a quest step or an object"),
            ("an unknown style", GOOD.replace("style=ward", "style=attic"), ":1: style=attic: not a style (ward, "),
            ("starting a timer that is not there", GOOD.replace("-> open A", "-> open A; start T"), ":18: start T: no object T"),
            ("seconds that are no number", with_timer("abc"), ":17: t: seconds='abc' is not a number of seconds"),
            ("seconds that are not a number", with_timer("nan"), ":17: t: seconds=nan must be a finite number"),
            ("endless seconds", with_timer("inf"), ":17: t: seconds=inf must be a finite number"),
            ("negative seconds", with_timer("-5"), ":17: t: seconds=-5 must be a finite number of seconds, 0 or more"),
        ]
        for name, text, want in cases:
            with self.subTest(name):
                with self.assertRaises(PlanError) as e:
                    build(text)
                self.assertIn(want, str(e.exception))
                self.assertIn("level05.plan", str(e.exception))

    def test_a_timer_with_good_seconds_builds(self):
        level = json.dumps(build(with_timer("2.5"))["content/levels/level05.json"], allow_nan=False)
        self.assertIn('"targetTime": 2.5', level)

    def test_the_command_line_names_the_plan_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as d:
            path = pathlib.Path(d) / "level05.plan"
            path.write_text(with_timer("nan"))
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                self.assertEqual(levelgen.main(["--check", str(path)]), 1)
            self.assertIn("level05.plan:17: t: seconds=nan", err.getvalue())


if __name__ == "__main__":
    unittest.main()
