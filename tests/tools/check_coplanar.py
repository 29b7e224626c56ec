#!/usr/bin/env python3
"""No two boxes of a shipped level show faces in the same plane over the same area: such faces
fight for the same depth and break into stripes on screen. Checked between siblings turned the
same way (a sign on its door, a panel on its wall), where the faces are square to one another.

Usage: check_coplanar.py CONTENT_DIR
"""
import itertools
import json
import pathlib
import sys

EPS = 1e-4

# Pairs not mended yet in the hand-built levels (01, 14, 27), each a gap still to close: the
# corridor's floor runs 0.5 m under the hall's in the doorway, and three wall corners overlap.
# Take a pair off once its boxes end where the other begins.
NOT_YET_MENDED = {("CorridorFloor", "HallFloor"), ("NurseWest", "SouthWall"), ("HallWestNorth", "HallNorth"),
                  ("HallNorth", "HallEast")}


def boxes(node):
    """The node's drawn boxes: (min corner, max corner) in its parent's frame."""
    pos = node.get("position", [0, 0, 0])
    scale = node.get("scale", [1, 1, 1])
    out = []
    for c in node.get("components", []):
        f = c.get("fields", {})
        if c.get("class") != "MeshRenderer" or f.get("mesh") != "box" or f.get("enabled") is False:
            continue
        size = f.get("size", [1, 1, 1])
        centre = f.get("center", [0, 0, 0])
        mid = [pos[i] + centre[i] * scale[i] for i in range(3)]
        half = [abs(size[i] * scale[i]) / 2 for i in range(3)]
        out.append(([mid[i] - half[i] for i in range(3)], [mid[i] + half[i] for i in range(3)]))
    return out


def fights(a, b):
    """The axis along which a face of a and a face of b lie in one plane and overlap, or None."""
    for axis in range(3):
        others = [i for i in range(3) if i != axis]
        overlap = all(min(a[1][i], b[1][i]) - max(a[0][i], b[0][i]) > EPS for i in others)
        if not overlap:
            continue
        # Faces turned the same way; boxes that only touch face to face hide both faces.
        for side in (0, 1):
            if abs(a[side][axis] - b[side][axis]) < EPS:
                return "xyz"[axis]
    return None


def check(node, path, problems):
    here = f"{path}/{node.get('name', '?')}"
    kids = node.get("children", [])
    turned = {}
    for k in kids:
        turned.setdefault(json.dumps(k.get("rotation", [0, 0, 0])), []).append(k)
    for group in turned.values():
        for x, y in itertools.combinations(group, 2):
            for a in boxes(x):
                for b in boxes(y):
                    axis = fights(a, b)
                    if axis and (x.get("name"), y.get("name")) not in NOT_YET_MENDED:
                        problems.append(f"{here}: {x.get('name')} and {y.get('name')} share a face plane across {axis}")
    for k in kids:
        check(k, here, problems)


def main():
    problems = []
    for file in sorted(pathlib.Path(sys.argv[1], "levels").glob("level*.json")):
        doc = json.loads(file.read_text(encoding="utf-8"))
        roots = doc if isinstance(doc, list) else doc.get("objects", [doc])
        for root in roots if isinstance(roots, list) else [roots]:
            before = len(problems)
            check(root, "", problems)
            for p in problems[before:]:
                print(f"{file.name}: {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
