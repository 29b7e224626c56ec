#!/usr/bin/python3
"""Proposes a clown's round that hunts: waypoints beside the player's way through the level
(start, each objective in turn, the exit), so that the clown crosses it again and again, while the
start stays out of its reach. Prints the map with the new digits; --write puts them in the plan.

usage: hunt.py PLAN [--safe METRES] [--count N] [--write]
       hunt.py --check [PLAN ...]     # every round crosses the way twice and never stands still

--safe is the walking distance every cell of the round keeps from the start (NightMare senses
23 m): a player who waits at the start is not hunted there. Doors locked at the start are shut
for the clown, which cannot pass them; the others it opens."""
import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from reach import Grid, stand_cells, read  # noqa: E402
from report import SOLID  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
NEAR = 23.0      # walking metres from the round at which a leg of the way is overlooked: within the
                 # NightMare clown's sense (Ghost's reaches 14)
APART = 5.0      # the least walking distance between two waypoints: the clown always walks on
SAFE = 25.0


def locked_cells(plan):
    return {c for o in plan.objects.values() if o.kind == "door" and o.p("locked") in ("1", "yes", "true")
            for c in o.cells}


def clown_grid(plan):
    grid = Grid(plan)
    grid.free -= locked_cells(plan)
    return grid


def legs(plan, grid):
    """The player's way, leg by leg: (step letter, the cells of the leg)."""
    out, here = [], [plan.start]
    for s in plan.steps:
        there = stand_cells(grid, plan.exit_cells if s.letter == "E" else plan.objects[s.letter].cells)
        way = grid.way(here, there)
        out.append((s.letter, way))
        here = [way[-1]] if way else there
    return out


def round_cells(grid, wps, every_pair):
    cells = set(wps)
    for i, a in enumerate(wps):
        for j, b in enumerate(wps):
            if i < j and (every_pair or j == i + 1 or (i == 0 and j == len(wps) - 1)):
                cells.update(grid.way([a], [b]))
    return cells


def blockers(plan):
    """Furniture and door ways: a waypoint beside them may lie off the clown's mesh or in a door."""
    return {c for o in plan.objects.values() if o.kind == "door" or o.kind in SOLID for c in o.cells}


def interior(grid, c, blocked):
    x, y = c
    return c in grid.free and not any((x + dx, y + dy) in blocked for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def component(grid, c):
    field, _ = grid.field([c])
    return frozenset(field)


def judge(plan, wps):
    """(legs crossed by the ordered round, nearest the round comes to the start, least gap between
    waypoints, waypoints the clown cannot walk to)."""
    walk = clown_grid(plan)
    player = Grid(plan)
    ghost = round_cells(walk, wps, False)
    near, _ = player.field(list(ghost))
    crossed = sum(1 for _, way in legs(plan, player) if way and min(near.get(c, math.inf) for c in way) <= NEAR)
    from_start, _ = walk.field([plan.start])
    every = round_cells(walk, wps, True)
    start = min((from_start.get(c, math.inf) for c in every), default=math.inf)
    gap = math.inf
    blocked = blockers(plan)
    stuck = [k for k, w in enumerate(wps) if not interior(walk, w, blocked)]
    for i, a in enumerate(wps):
        field, _ = walk.field([a])
        for b in wps[i + 1:]:
            gap = min(gap, field.get(b, math.inf))
    return crossed, start, gap, stuck


STOPPING = 1.2   # the clown's stopping distance: it turns for the next waypoint within this of one


def frozen(plan):
    """Why the clown would stand still on this round, or None: a waypoint it cannot walk to, or one
    the walk from the waypoint before reaches within the stopping distance (it turns for the next
    before it has moved, and so on round the ring)."""
    walk = clown_grid(plan)
    wps = [plan.waypoints[k] for k in sorted(plan.waypoints)]
    for i, a in enumerate(wps):
        b = wps[(i + 1) % len(wps)]
        d = walk.field([a])[0].get(b, math.inf)
        if d == math.inf:
            return f"the clown cannot walk from waypoint {i} to waypoint {(i + 1) % len(wps)} with the locked doors shut"
        if d <= 2 * STOPPING:
            return (f"waypoints {i} and {(i + 1) % len(wps)} are {d:.1f} m apart: within twice the clown's stopping "
                    f"distance ({STOPPING} m) it stands still")
    return None


def propose(plan, safe, count, anywhere=False, den=None):
    walk = clown_grid(plan)
    player = Grid(plan)
    from_start, _ = walk.field([plan.start])
    blocked = blockers(plan)
    usable = {c for c in walk.free if interior(walk, c, blocked) and from_start.get(c, math.inf) >= safe
              and plan.rows[c[1]][c[0]] in ".0123456789"}
    # The usable cells on the player's way or beside it, with the leg they belong to.
    candidates = {}
    for i, (_, cells) in enumerate(legs(plan, player)):
        for c in cells:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (c[0] + dx, c[1] + dy)
                    if n in usable and n not in candidates:
                        candidates[n] = i
    if anywhere:  # also far from the way: a den the round leaves for the way
        for c in usable:
            candidates.setdefault(c, -1)
    fields = {}

    def dist(a, b):
        if a not in fields:
            fields[a] = walk.field([a])[0]
        return fields[a].get(b, math.inf)

    if den is not None:
        # The round leaves its den for the way: only cells the clown walks to from the den, apart from it.
        piece = component(walk, den)
        candidates = {c: i for c, i in candidates.items() if c in piece and dist(den, c) >= 2 * APART}
    best = None
    seen = set()
    # The round stays in one piece of the level the clown can walk with the locked doors shut.
    for seed in sorted(candidates, key=lambda c: -candidates[c]):
        if seed in seen:
            continue
        piece = component(walk, seed)
        seen |= piece
        pool = sorted((candidates[c], c) for c in candidates if c in piece)
        for first in sorted(pool, key=lambda p: (-p[0], -min(from_start.get(p[1], 99), 99)))[:8]:
            chosen = [first]
            while len(chosen) < count:
                rest = [p for p in pool if all(dist(p[1], q[1]) >= APART for q in chosen)]
                if not rest:
                    break
                chosen.append(max(rest, key=lambda p: (len({q[0] for q in chosen} | {p[0]}), min(dist(p[1], q[1]) for q in chosen))))
            chosen.sort()
            wps = [c for _, c in chosen]
            if den is not None:
                wps = [den] + wps
            if len(wps) < 2:
                continue
            crossed, start, gap, stuck = judge(plan, wps)
            spawn = min(from_start.get(w, math.inf) for w in wps)
            score = (spawn >= safe, min(crossed, 2), start >= safe, min(crossed, 4), len(wps), min(gap, 30))
            if best is None or score > best[0]:
                best = (score, wps)
    return best[1] if best else None


def write(plan_path, plan, wps):
    rows = [list("".join("." if ch.isdigit() else ch for ch in r)) for r in plan.rows]
    for k, (c, r) in enumerate(wps):
        rows[r][c] = str(k)
    text = plan_path.read_text().split("\n")
    start = text.index("map") + 1
    for i, row in enumerate(rows):
        text[start + i] = "".join(row).rstrip()
    plan_path.write_text("\n".join(text))


def check(paths):
    bad = 0
    for p in paths:
        plan = read(p)
        wps = [plan.waypoints[k] for k in sorted(plan.waypoints)]
        crossed, start, gap, stuck = judge(plan, wps)
        faults = []
        # A plan may ask for less (`set overlooks=1`) where one more leg makes NightMare unwinnable.
        want = int(plan.settings.get("overlooks", "2"))
        if crossed < want:
            faults.append(f"the round crosses or overlooks {crossed} leg(s) of the way, not {want}")
        if gap == math.inf:
            faults.append("the clown cannot walk between its waypoints with the locked doors shut")
        if gap < APART:
            faults.append(f"two waypoints {gap:.1f} m apart (under {APART:.0f} m the clown stands still)")
        if stuck:
            faults.append(f"waypoint(s) {' '.join(map(str, stuck))} against a wall or a shut door")
        if faults:
            bad += 1
            print(f"{p}: " + "; ".join(faults))
    return 1 if bad else 0


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("plans", type=pathlib.Path, nargs="*")
    ap.add_argument("--safe", type=float, default=SAFE)
    ap.add_argument("--count", type=int, default=4)
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--anywhere", action="store_true", help="waypoints anywhere, not only beside the way")
    ap.add_argument("--den", action="store_true",
                    help="keep one waypoint of the old round (its den, the one farthest from the start) and add COUNT on the way")
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args(argv)
    plans = a.plans or sorted((ROOT / "content/levels/plans").glob("level*.plan"))
    if a.check:
        return check(plans)
    for p in plans:
        plan = read(p)
        den = None
        if a.den and plan.waypoints:
            walk = clown_grid(plan)
            from_start, _ = walk.field([plan.start])
            den = max(plan.waypoints.values(), key=lambda w: (from_start.get(w, 1e9), w))
        wps = propose(plan, a.safe, a.count, a.anywhere, den)
        if not wps:
            print(f"{p.name}: no room for a round {a.safe:.0f} m from the start")
            continue
        crossed, start, gap, stuck = judge(plan, wps)
        print(f"{p.name}: {len(wps)} waypoints, crosses {crossed} legs, {start:.0f} m from the start at the nearest, "
              f"{gap:.0f} m apart at the least{', stuck ' + str(stuck) if stuck else ''}")
        if a.write:
            write(p, plan, wps)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
