#!/usr/bin/python3
"""Prints a line per plan: walkable area, quest steps, the clown's route and how close it comes to
the start and to the objectives, in walking metres over the plan's cells (doors count as open).

usage: report.py [PLAN ...]"""
import collections
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from planfile import read  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOLID = {"bed", "table", "desk", "shelf", "locker", "crate", "pew", "slab", "boiler", "washer", "stove", "seats", "pillar",
         "railing", "drawer", "fireplace", "offering", "police"}


def distances(plan, start):
    blocked = {c for o in plan.objects.values() if o.kind in SOLID for c in o.cells}
    dist = {start: 0}
    todo = collections.deque([start])
    while todo:
        c, r = todo.popleft()
        for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            if n not in dist and plan.is_floor(*n) and n not in blocked:
                dist[n] = dist[(c, r)] + 1
                todo.append(n)
    return dist


def near(dist, cells):
    best = None
    for c, r in cells:
        for n in ((c, r), (c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            if n in dist and (best is None or dist[n] < best):
                best = dist[n]
    return best


def main(argv):
    plans = [pathlib.Path(a) for a in argv] or sorted((ROOT / "content/levels/plans").glob("level*.plan"))
    print("level  area  steps  route  start->clown  start->route  closest-objective  unreachable")
    for p in plans:
        plan = read(p)
        from_start = distances(plan, plan.start)
        area = sum(1 for r in range(len(plan.rows)) for c in range(len(plan.rows[0])) if plan.is_floor(c, r))
        wps = [plan.waypoints[k] for k in sorted(plan.waypoints)]
        route = 0
        for a, b in zip(wps, wps[1:] + wps[:1]):
            route += distances(plan, a).get(b, 0)
        wp_dist = [distances(plan, w) for w in wps]
        closest = []
        unreachable = []
        for s in plan.steps:
            cells = plan.exit_cells if s.letter == "E" else plan.objects[s.letter].cells
            if near(from_start, cells) is None:
                unreachable.append(s.letter)
            closest.append(min(near(d, cells) or 999 for d in wp_dist))
        to_route = min(near(from_start, [w]) or 0 for w in wps)
        print(f"{p.stem[5:]:>5}  {area:4}  {len(plan.steps):5}  {route:5}  {near(from_start, [wps[0]]) or 0:12}  {to_route:12}  "
              f"{min(closest):17}  {''.join(unreachable) or '-'}")


if __name__ == "__main__":
    main(sys.argv[1:])
