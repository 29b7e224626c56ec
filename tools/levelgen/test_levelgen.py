#!/usr/bin/python3
"""The generator's answers to broken plans: one error naming the plan's line and what is wrong.
Run: /usr/bin/python3 tools/levelgen/test_levelgen.py"""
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
#p........1#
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
        path.write_text(text)
        return levelgen.build(read(path), 5)


class PlanErrors(unittest.TestCase):
    def test_the_good_plan_builds_with_its_walkthrough(self):
        files = build(GOOD)
        self.assertIn("content/levels/level05.json", files)
        walk = files["tests/game/levels/walkthroughs/level05.nwc"]
        self.assertIn('expect /HUD/QuestText Text.text "Place the fuse"', walk)
        self.assertIn("expect /Level05/Props/Door Door.isClosed false", walk)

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
            ("no waypoints", GOOD.replace("0", ".").replace("1#", ".#"), "the clown needs waypoints"),
        ]
        for name, text, want in cases:
            with self.subTest(name):
                with self.assertRaises(PlanError) as e:
                    build(text)
                self.assertIn(want, str(e.exception))
                self.assertIn("level05.plan", str(e.exception))


if __name__ == "__main__":
    unittest.main()
