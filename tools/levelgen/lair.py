#!/usr/bin/python3
"""Carves the clown a wing of its own into a plan's map: a passage two cells wide from a floor
cell at the level's edge, LENGTH cells on in a direction, and a room at its end where the round's
waypoints go (the old ones are taken out). The map grows with walls where the wing leaves it.
A long passage keeps the round out of reach of the way between the objectives; a short one lets
the clown come near.

usage: lair.py PLAN COL,ROW n|s|e|w LENGTH [--room WxD] [--waypoints N] [--write]

COL,ROW is the last floor cell before the wall the passage goes through; the passage takes that
cell's lane and the next one to its right (looking along the direction).
"""
import argparse
import pathlib
import sys

DIRS = {"e": (1, 0), "w": (-1, 0), "s": (0, 1), "n": (0, -1)}


def carve(rows, at, d, length, room, count):
    cells = {}
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            cells[(c, r)] = ch
    dc, dr = DIRS[d]
    side = (-dr, dc)  # to the right when looking along the direction
    floor = set()
    c0, r0 = at
    for k in range(1, length + 1):
        for lane in (0, 1):
            floor.add((c0 + dc * k + side[0] * lane, r0 + dr * k + side[1] * lane))
    w, depth = room
    # The room: depth cells along the direction, w across, centred on the passage.
    lamps, corners = [], []
    for k in range(length + 1, length + 1 + depth):
        for lane in range(-(w - 2) // 2, -(w - 2) // 2 + w):
            floor.add((c0 + dc * k + side[0] * lane, r0 + dr * k + side[1] * lane))
    far = length + depth
    near = length + 2
    lo, hi = -(w - 2) // 2 + 1, -(w - 2) // 2 + w - 2
    spots = [(far - 1, lo), (far - 1, hi), (near, hi), (near, lo)][:count]
    wps = [(c0 + dc * k + side[0] * lane, r0 + dr * k + side[1] * lane) for k, lane in spots]
    mid = length + 1 + depth // 2
    lamps = [(c0 + dc * mid + side[0] * (lo + hi) // 2, r0 + dr * mid + side[1] * ((lo + hi) // 2)),
             (c0 + dc * (length // 2), r0 + dr * (length // 2))]
    if cells.get(at, " ") in "# ":
        raise SystemExit(f"lair.py: {at} is not a floor cell of the map")
    for f in floor:
        if cells.get(f, " ") not in "# ":
            raise SystemExit(f"lair.py: the wing runs into {cells[f]!r} at {f}")
        cells[f] = "."
    for f in lamps:
        cells[f] = "*"
    for f in floor:
        for nc in (-1, 0, 1):
            for nr in (-1, 0, 1):
                n = (f[0] + nc, f[1] + nr)
                if cells.get(n, " ") == " ":
                    cells[n] = "#"
    for (c, r), ch in list(cells.items()):
        if ch.isdigit():
            cells[(c, r)] = "."
    for k, wp in enumerate(wps):
        cells[wp] = str(k)
    cmin = min(c for c, _ in cells)
    rmin = min(r for _, r in cells)
    cmax = max(c for c, _ in cells)
    rmax = max(r for _, r in cells)
    return ["".join(cells.get((c, r), " ") for c in range(cmin, cmax + 1)).rstrip() for r in range(rmin, rmax + 1)]


def pair(sep):
    def parse(text):
        try:
            a, b = (int(v) for v in text.split(sep))
        except ValueError:
            raise argparse.ArgumentTypeError(f"expected two numbers like 3{sep}4, found {text!r}")
        return a, b
    return parse


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("plan", type=pathlib.Path)
    ap.add_argument("at", type=pair(","))
    ap.add_argument("dir", choices=DIRS)
    ap.add_argument("length", type=int)
    ap.add_argument("--room", type=pair("x"), default=(8, 6))
    ap.add_argument("--waypoints", type=int, default=4)
    ap.add_argument("--write", action="store_true")
    a = ap.parse_args(argv)
    lines = a.plan.read_text().split("\n")
    s, e = lines.index("map") + 1, lines.index("end")
    new = carve(lines[s:e], a.at, a.dir, a.length, a.room, a.waypoints)
    if a.write:
        lines[s:e] = new
        a.plan.write_text("\n".join(lines))
    print("\n".join(new))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
