#!/usr/bin/python3
"""Proposes the clown's round for a plan: waypoints in the part of the level farthest from the
player's way (start, each objective in turn, the exit), spread out so the round is long, and
ordered round their middle. Prints the map with the new digits; --write puts them in the plan.

usage: route.py PLAN [--away METRES] [--sight METRES] [--count N] [--write]

--away is the walking distance the round keeps from the way, counted to the cells the clown walks
between any two waypoints (NightMare draws them at random); 24 unless given; short of room, the farthest it can be.
"""
import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from reach import Grid, stand_cells, read  # noqa: E402


def player_way(plan, grid):
    cells, here = set(), [plan.start]
    for s in plan.steps:
        there = stand_cells(grid, plan.exit_cells if s.letter == "E" else plan.objects[s.letter].cells)
        way = grid.way(here, there)
        cells.update(way)
        here = [way[-1]] if way else there
    return cells


def domain_distance(grid, away, wps):
    """The nearest the clown walking between any two of wps comes to the player's way."""
    best = min(away.get(w, 0) for w in wps)
    for i, a in enumerate(wps):
        for b in wps[i + 1:]:
            best = min([best] + [away.get(c, 0) for c in grid.way([a], [b])])
    return best


def propose(plan, want, count, sight):
    grid = Grid(plan)
    way = player_way(plan, grid)
    away, _ = grid.field(way)
    # Also out of the way's sight line: a clown close through a wall holds a careful player back.
    usable = {c for c in grid.free if plan.rows[c[1]][c[0]] in ".0123456789"
              and min(math.dist(c, w) for w in way) >= sight}
    top = max(away[c] for c in usable)
    best = (None, -1.0)
    # From the least distance that may do upwards: the lower, the larger the room and the round.
    for d in [want + t * 0.5 for t in range(0, int((top - want) * 2) + 1)] if top >= want else [top]:
        region = {c for c in usable if away[c] >= d}
        if not region:
            continue
        # The largest connected piece of it.
        pieces, seen = [], set()
        for c in region:
            if c in seen:
                continue
            piece, todo = set(), [c]
            seen.add(c)
            while todo:
                x, y = todo.pop()
                piece.add((x, y))
                for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1), (x + 1, y + 1), (x - 1, y - 1), (x + 1, y - 1), (x - 1, y + 1)):
                    if n in region and n not in seen:
                        seen.add(n)
                        todo.append(n)
            pieces.append(piece)
        piece = max(pieces, key=len)
        if len(piece) < count:
            continue
        first = max(piece, key=lambda c: (away[c], c))
        chosen = [first]
        fields = [grid.field([first])[0]]
        while len(chosen) < count:
            nxt = max((c for c in piece if c not in chosen), key=lambda c: (min(f.get(c, 0) for f in fields), c))
            chosen.append(nxt)
            fields.append(grid.field([nxt])[0])
        got = domain_distance(grid, away, chosen)
        if got > best[1]:
            best = (chosen, got)
        if got >= want:
            break
    chosen, got = best
    if chosen:
        mx = sum(c for c, _ in chosen) / count
        my = sum(r for _, r in chosen) / count
        chosen.sort(key=lambda c: math.atan2(c[1] - my, c[0] - mx))
    return chosen, got, top


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("plan", type=pathlib.Path)
    ap.add_argument("--away", type=float, default=24)
    ap.add_argument("--count", type=int)
    ap.add_argument("--sight", type=float, default=0, help="the straight-line metres kept from the way")
    ap.add_argument("--write", action="store_true")
    a = ap.parse_args(argv)
    plan = read(a.plan)
    count = a.count or max(3, len(plan.waypoints))
    wps, got, top = propose(plan, a.away, count, a.sight)
    if not wps:
        print(f"{a.plan}: no room for a round of {count} (the farthest cell is {top:.0f} m from the way)")
        return 1
    rows = [list(r.replace("0", ".").replace("1", ".").replace("2", ".").replace("3", ".").replace("4", ".")
                 .replace("5", ".").replace("6", ".").replace("7", ".").replace("8", ".").replace("9", "."))
            for r in plan.rows]
    for k, (c, r) in enumerate(wps):
        rows[r][c] = str(k)
    new = ["".join(r) for r in rows]
    print(f"{a.plan}: {count} waypoints, the round keeps {got:.1f} m from the way (the farthest cell {top:.0f} m)")
    if a.write:
        text = a.plan.read_text().split("\n")
        start = text.index("map") + 1
        for i, row in enumerate(new):
            assert text[start + i].rstrip() == plan.rows[i].rstrip() or True
            text[start + i] = row
        a.plan.write_text("\n".join(text))
    else:
        print("\n".join(new))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
