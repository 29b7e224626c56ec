#!/usr/bin/python3
"""The clown-round tools: the wing lair.py carves, the round route.py proposes, the distances
reach.py measures, the hunting round hunt.py proposes and checks. Run: /usr/bin/python3 tools/levelgen/test_routes.py"""
import contextlib
import io
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import levelgen  # noqa: E402
from lair import carve  # noqa: E402
from planfile import read  # noqa: E402
from reach import analyse  # noqa: E402
from route import propose  # noqa: E402
import hunt  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]

# A corridor with the clown's waypoints on the way to the exit.
PLAN = '''set style=ward code=4711
set note="The code is on the wall."
map
##############################
#n.S..........0.....1.......E#
#p...........................#
#k...........................#
##############################
end
n = note
p = projector
k = keypad
quest n "Read the note"
quest k "Open the keypad"
quest E "Leave"
'''


def plan_of(text):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "level05.plan"
        path.write_text(text)
        return read(path)


def with_map(rows):
    head, rest = PLAN.split("map\n")
    return head + "map\n" + "\n".join(rows) + "\nend\n" + rest.split("end\n", 1)[1]


def nearest(plan):
    legs, _, mare = analyse(plan)
    return min(l[3] for l in legs), mare


class Routes(unittest.TestCase):
    def test_a_round_on_the_way_is_at_no_distance(self):
        plan = plan_of(PLAN)
        self.assertLessEqual(nearest(plan)[0], 2)

    def test_a_wing_keeps_the_round_as_far_as_its_passage_is_long(self):
        rows = read_rows()
        for length, at_least in ((6, 6), (14, 14)):
            wing = carve(rows, (14, 3), "s", length, (8, 6), 4)
            self.assertEqual([row[14] + row[20] for row in wing[1:2]], [".."], "the old waypoints stay on the way")
            plan = plan_of(with_map(wing))
            got, _ = nearest(plan)
            self.assertGreaterEqual(got, at_least)
            self.assertEqual(sorted(plan.waypoints), ["0", "1", "2", "3"])
            # Every new floor cell is closed in by walls, so the generator takes the plan.
            levelgen.build(plan, 5)

    def test_a_wing_starts_at_a_floor_cell(self):
        with self.assertRaisesRegex(SystemExit, "not a floor cell"):
            carve(read_rows(), (14, 4), "s", 6, (8, 6), 4)

    def test_the_proposed_round_keeps_its_distance(self):
        plan = plan_of(with_map(carve(read_rows(), (14, 3), "s", 16, (8, 6), 4)))
        wps, got, _ = propose(plan, 12, 3, 0)
        self.assertEqual(len(wps), 3)
        self.assertGreaterEqual(got, 12)


class HuntingRounds(unittest.TestCase):
    """A round must cross the way twice, keep its waypoints apart (a clown that is already within
    its stopping distance of the next waypoint stands still) and keep them clear of furniture."""

    def wing(self):
        return with_map(carve(read_rows(), (14, 3), "s", 30, (8, 6), 4))

    def test_a_den_far_from_the_way_does_not_hunt_and_the_proposal_does(self):
        den = plan_of(self.wing())
        crossed, _, _, _ = hunt.judge(den, [den.waypoints[k] for k in sorted(den.waypoints)])
        self.assertEqual(crossed, 0)
        keep = max(den.waypoints.values(), key=lambda w: w[1])
        wps = hunt.propose(den, 2, 2, den=keep)
        self.assertEqual(wps[0], keep, "the round leaves from its den")
        crossed, start, gap, stuck = hunt.judge(den, wps)
        self.assertGreaterEqual(crossed, 2)
        self.assertGreaterEqual(start, 2)
        self.assertGreaterEqual(gap, hunt.APART)
        self.assertEqual(stuck, [])

    def test_the_check_names_each_fault(self):
        cases = [
            ("crosses nothing", self.wing(), "crosses or overlooks 0 leg(s) of the way, not 2"),
            ("waypoints a metre apart", PLAN.replace("0.....1", "01....."), "1.0 m apart (under 5 m the clown stands still)"),
            ("a waypoint at a shelf", PLAN.replace("#p...........................#", "#p...........sss.............#")
             + "s = shelf\n", "waypoint(s) 0 against a wall or a shut door"),
        ]
        for name, text, want in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = pathlib.Path(folder) / "level05.plan"
                path.write_text(text)
                out = io.StringIO()
                with contextlib.redirect_stdout(out):
                    self.assertEqual(hunt.check([path]), 1)
                self.assertIn(want, out.getvalue())

    def test_the_generator_refuses_a_round_the_clown_stands_still_on(self):
        # Waypoints within twice the stopping distance of each other: the clown turns for the next
        # before it has moved (levels once shipped like this); a wall between them is no way.
        cases = [("a metre apart", PLAN.replace("0.....1", "01....."), "1.0 m apart"),
                 ("two metres apart", PLAN.replace("0.....1", "0.1...."), "2.0 m apart"),
                 ("six metres apart", PLAN, None)]
        for name, text, want in cases:
            with self.subTest(name):
                still = hunt.frozen(plan_of(text))
                if want is None:
                    self.assertIsNone(still)
                else:
                    self.assertIn(want, still)
                    with self.assertRaises(levelgen.PlanError):
                        levelgen.build(plan_of(text), 5)


# Rooms off a corridor: a store with one door, a ward with two, a den holding a waypoint.
ROOMS = [
    "##############################",
    "#n.S.......1...........0.....E#",
    "#p...........................#",
    "#k...........................#",
    "####aa######bb###cc#####dd####",
    "#.......#..........#........##",
    "#.......#..........#....... ##",
    "#########################...##",
]


class SafeRooms(unittest.TestCase):
    def plan(self, doors):
        text = with_map([r.replace(" ", "#") for r in ROOMS]).replace("k = keypad\n", "k = keypad\n" + doors)
        return plan_of(text)

    def test_a_room_with_one_door_and_no_waypoint_is_bolted_from_inside(self):
        import saferooms
        plan = self.plan("a = door\nb = door\nc = door\nd = door\n")
        found = {o.letter: (d, len(room)) for o, d, room, _ in saferooms.rooms(plan)}
        # The store behind a is a room (its bolt on the south, its room's side); the ward behind
        # b and c has two doors, so neither seals it.
        self.assertEqual(found.get("a"), ("s", 14))
        self.assertNotIn("b", found)
        self.assertNotIn("c", found)

    def test_every_shipped_bolt_seals_a_room(self):
        import saferooms
        plans = sorted((ROOT / "content/levels/plans").glob("level*.plan"))
        self.assertEqual(saferooms.check(plans), 0)

    def test_a_den_with_a_waypoint_is_no_safe_room(self):
        import saferooms
        rows = list(ROOMS)
        rows[6] = rows[6][:22] + "2" + rows[6][23:]
        text = with_map([r.replace(" ", "#") for r in rows]).replace("k = keypad\n", "k = keypad\na = door\nb = door\nc = door\nd = door\n")
        found = {o.letter for o, _, _, _ in saferooms.rooms(plan_of(text))}
        self.assertNotIn("d", found)
        self.assertIn("a", found)

    def test_a_bolt_that_seals_no_room_is_named(self):
        import saferooms
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "level05.plan"
            path.write_text(with_map([r.replace(" ", "#") for r in ROOMS]).replace(
                "k = keypad\n", "k = keypad\na = door bolt=n\nb = door bolt=s\nc = door\nd = door\n"))
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(saferooms.check([path]), 1)
            self.assertIn("door a bolt=n seals no room", out.getvalue())
            self.assertIn("door b bolt=s seals no room", out.getvalue())
            # The generator builds the bolt on the leaf's room side.
            plan = read(path)
            plan.objects["a"].params["bolt"] = "s"
            del plan.objects["b"].params["bolt"]
            files = levelgen.build(plan, 5)
            level = json.dumps(files["content/levels/level05.json"])
            self.assertIn('"Bolt the door"', level)
            self.assertEqual(level.count('"class": "DoorBolt"'), 1)

def read_rows():
    return PLAN.split("map\n")[1].split("\nend")[0].split("\n")


if __name__ == "__main__":
    unittest.main()
