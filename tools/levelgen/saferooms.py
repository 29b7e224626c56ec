#!/usr/bin/python3
"""Safe rooms: rooms with one door on or beside the player's way, whose door a player inside bolts
(`bolt=` on the door, docs/level-format.md) to end a chase. A bolted door takes the room out of
the clown's walking distance; it cannot open it and goes back to its round.

usage: saferooms.py [PLAN ...]                 # the rooms each level could make safe
       saferooms.py --write [--most N] PLAN ...  # bolts the nearest N (default 2) of them
       saferooms.py --check [PLAN ...]         # every bolt holds a room with one door and no waypoint

A room is the cells the door closes off with every other door open (a room behind a locked door
that later opens is not sealed by a bolt on its other door). It holds no waypoint (the clown would
be bolted out of its own round, or in with the player) and is the smaller side of the door."""
import argparse
import math
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from reach import Grid, read  # noqa: E402
from hunt import legs  # noqa: E402
from planfile import DIRS  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
NEAR = 12.0   # walking metres from the way at which a room is still beside it


def door_sides(plan, door, grid):
    """The two sides of a door as (bolt direction, the first free cell that way)."""
    cs = {c for c, _ in door.cells}
    along_x = len(cs) > 1
    if len(door.cells) == 1:
        c, r = door.cells[0]
        along_x = plan.is_wall(c - 1, r) and plan.is_wall(c + 1, r)
    out = []
    for d in (("n", "s") if along_x else ("w", "e")):
        dc, dr = DIRS[d]
        cells = [(c + dc, r + dr) for c, r in door.cells if (c + dc, r + dr) in grid.free]
        if cells:
            out.append((d, cells))
    return out


def room_behind(plan, door, side_cells):
    """The cells reached from side_cells with this door shut and every other door open."""
    grid = Grid(plan)
    grid.free -= set(door.cells)
    field, _ = grid.field(side_cells)
    return set(field)


def rooms(plan):
    """(door, bolt side, room cells, walking metres from the way) for every door that closes off a room."""
    grid = Grid(plan)
    way = set()
    for _, cells in legs(plan, grid):
        way.update(cells)
    near, _ = grid.field(list(way))
    wps = set(plan.waypoints.values())
    out = []
    for o in plan.objects.values():
        if o.kind != "door" or o.p("locked") in ("1", "yes", "true"):
            continue
        sides = door_sides(plan, o, grid)
        if len(sides) != 2:
            continue
        found = [(d, room_behind(plan, o, cells)) for d, cells in sides]
        if found[0][1] & found[1][1]:
            continue  # a way round: no room
        d, room = min(found, key=lambda f: len(f[1]))
        if room & wps or plan.start in room and not set(plan.exit_cells) & room:
            continue
        out.append((o, d, room, min((near.get(c, math.inf) for c in room), default=math.inf)))
    return out


def write_bolts(path, plan, chosen):
    text = path.read_text().split("\n")
    letters = {o.letter: d for o, d in chosen}
    for i, line in enumerate(text):
        m = re.match(r"^(\S) = door\b(.*)$", line)
        if not m:
            continue
        rest = re.sub(r"\s+bolt=\S+", "", m.group(2))
        if m.group(1) in letters:
            rest += f" bolt={letters[m.group(1)]}"
        text[i] = f"{m.group(1)} = door{rest}"
    path.write_text("\n".join(text))


def check(paths):
    bad = 0
    for p in paths:
        plan = read(p)
        ok = {(o.letter, d) for o, d, _, _ in rooms(plan)}
        for o in plan.objects.values():
            if o.kind == "door" and o.p("bolt") and (o.letter, o.p("bolt")) not in ok:
                print(f"{p}: door {o.letter} bolt={o.p('bolt')} seals no room with one door and no waypoint on that side")
                bad += 1
    return 1 if bad else 0


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("plans", type=pathlib.Path, nargs="*")
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--most", type=int, default=2)
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args(argv)
    plans = a.plans or sorted((ROOT / "content/levels/plans").glob("level*.plan"))
    if a.check:
        return check(plans)
    for p in plans:
        plan = read(p)
        found = sorted(rooms(plan), key=lambda f: f[3])
        near = [f for f in found if f[3] <= NEAR]
        print(f"{p.name}: " + (", ".join(f"{o.letter}({o.name or ''}) bolt={d} {len(room)} cells {dist:.0f} m from the way"
                                         for o, d, room, dist in found) or "no room with one door"))
        if a.write:
            write_bolts(p, plan, [(o, d) for o, d, _, _ in near[:a.most]])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
