#!/usr/bin/python3
"""How close the clown's round comes to the player's way through each level, in walking metres
over the plan's cells (diagonal steps allowed, doors open, furniture solid).

For each plan: the way from the start to each objective in turn and on to the exit, and the
cells the clown walks: between consecutive waypoints (Ghost) and between any two (NightMare draws
them at random). A clown nearer than 14 m (Ghost) or 23 m (NightMare) to the way hunts the player.

usage: reach.py [PLAN ...]        # one line per plan; -v also prints each leg
"""
import heapq
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from planfile import read  # noqa: E402
from report import SOLID  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
STEPS = [(1, 0, 1), (-1, 0, 1), (0, 1, 1), (0, -1, 1), (1, 1, math.sqrt(2)), (1, -1, math.sqrt(2)),
         (-1, 1, math.sqrt(2)), (-1, -1, math.sqrt(2))]


class Grid:
    def __init__(self, plan):
        blocked = {c for o in plan.objects.values() if o.kind in SOLID for c in o.cells}
        self.free = {(c, r) for r in range(len(plan.rows)) for c in range(len(plan.rows[0]))
                     if plan.is_floor(c, r) and (c, r) not in blocked}

    def field(self, sources):
        """Walking length from the nearest source to every free cell, and each cell's way back."""
        dist, back, todo = {}, {}, []
        for s in sources:
            if s in self.free:
                dist[s] = 0.0
                todo.append((0.0, s))
        heapq.heapify(todo)
        while todo:
            d, (c, r) = heapq.heappop(todo)
            if d > dist[(c, r)]:
                continue
            for dc, dr, w in STEPS:
                n = (c + dc, r + dr)
                if n not in self.free or (dc and dr and ((c + dc, r) not in self.free or (c, r + dr) not in self.free)):
                    continue
                if d + w < dist.get(n, math.inf):
                    dist[n], back[n] = d + w, (c, r)
                    heapq.heappush(todo, (d + w, n))
        return dist, back

    def way(self, a_cells, b_cells):
        """The cells of a shortest way from any of a_cells to any of b_cells."""
        dist, back = self.field(a_cells)
        ends = [b for b in b_cells if b in dist]
        if not ends:
            return []
        cell = min(ends, key=lambda b: dist[b])
        out = [cell]
        while cell in back:
            cell = back[cell]
            out.append(cell)
        return out[::-1]


def stand_cells(grid, cells):
    """The free cells a player can use an object from: the object's own (triggers, exits) or beside it."""
    own = [c for c in cells if c in grid.free]
    if own:
        return own
    return [(c + dc, r + dr) for c, r in cells for dc, dr, _ in STEPS[:4] if (c + dc, r + dr) in grid.free]


def analyse(plan):
    grid = Grid(plan)
    wps = [plan.waypoints[k] for k in sorted(plan.waypoints)]
    ghost = set(wps)
    mare = set(wps)
    for i, a in enumerate(wps):
        for j, b in enumerate(wps):
            if i < j:
                cells = grid.way([a], [b])
                mare.update(cells)
                if j == i + 1 or (i == 0 and j == len(wps) - 1):
                    ghost.update(cells)
    g_field, _ = grid.field(ghost)
    m_field, _ = grid.field(mare)
    legs, here = [], [plan.start]
    for s in plan.steps:
        cells = plan.exit_cells if s.letter == "E" else plan.objects[s.letter].cells
        there = stand_cells(grid, cells)
        way = grid.way(here, there)
        legs.append((s.letter, len(way), min((g_field.get(c, math.inf) for c in way), default=math.inf),
                     min((m_field.get(c, math.inf) for c in way), default=math.inf)))
        here = [way[-1]] if way else there
    return legs, g_field.get(plan.start, math.inf), m_field.get(plan.start, math.inf)


def main(argv):
    verbose = "-v" in argv
    argv = [a for a in argv if a != "-v"]
    plans = [pathlib.Path(a) for a in argv] or sorted((ROOT / "content/levels/plans").glob("level*.plan"))
    print("plan  way  start(G/N)  nearest to the way: Ghost  NightMare   (legs under 14 / 23 m)")
    for p in plans:
        legs, gs, ms = analyse(read(p))
        g = min(l[2] for l in legs)
        m = min(l[3] for l in legs)
        bad = " ".join(f"{l[0]}:{l[2]:.0f}/{l[3]:.0f}" for l in legs if l[2] < 14 or l[3] < 23)
        print(f"{p.stem[5:]:>4}  {sum(l[1] for l in legs):3d}  {gs:4.0f}/{ms:<4.0f}  {g:12.1f}  {m:9.1f}   {bad}")
        if verbose:
            for l in legs:
                print(f"        {l[0]}  {l[1]:3d} cells  Ghost {l[2]:5.1f}  NightMare {l[3]:5.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
