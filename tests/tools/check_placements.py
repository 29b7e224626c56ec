#!/usr/bin/env python3
"""Every game class is met by a player: each component, state behaviour and data asset that the
game registers is placed (or bound by an event list, or named by an animator state) somewhere in
the shipped content, itself or through a class derived from it. The engine demo's classes
(game/demo) are checked against the demo scene of the tests' content folder instead.

Usage: check_placements.py NIGHTWARD_EXE GAME_DIR CONTENT_DIR DEMO_CONTENT_DIR
"""
import json
import pathlib
import re
import subprocess
import sys

# Classes the game keeps but does not use: its toolkit's own level selection, scene manager and
# mode manager, which the game's Rirod screens replace, and the toolkit's scene loader, which only
# drives that scene manager.
UNUSED_BY_DESIGN = {"LevelSelection", "GMSceneManager", "ModeManager", "SceneLoader"}

# Classes not placed yet, each a gap still to close: take a class off once the content places it.
NOT_YET_PLACED = set()

REGISTER = re.compile(r"NW_(?:REGISTER|STATE_BEHAVIOUR)\(\s*([A-Za-z_][\w:]*)")
HEADER = re.compile(r"^(\w+) \(([a-z ]+)(?:, base (\w+))?\)$")


def registered(folder):
    names = set()
    for path in pathlib.Path(folder).rglob("*"):
        if path.suffix in (".cpp", ".h"):
            for m in REGISTER.finditer(path.read_text(encoding="utf-8")):
                names.add(m.group(1).split("::")[-1])
    return names


def kinds_and_bases(exe):
    out = subprocess.run([exe, "--list-classes"], check=True, capture_output=True, text=True).stdout
    kinds, bases = {}, {}
    for line in out.splitlines():
        m = HEADER.match(line)
        if m:
            kinds[m.group(1)] = m.group(2)
            if m.group(3):
                bases[m.group(1)] = m.group(3)
    return kinds, bases


def placed(content):
    """Class names a content folder places, binds or names in an animator state."""
    found = set()

    def walk(value):
        if isinstance(value, dict):
            if isinstance(value.get("class"), str):
                found.add(value["class"])
            if isinstance(value.get("call"), str) and "." in value["call"]:
                found.add(value["call"].split(".")[0])
            for b in value.get("behaviours", []) if isinstance(value.get("behaviours"), list) else []:
                if isinstance(b, str):
                    found.add(b)
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for path in pathlib.Path(content).rglob("*.json"):
        try:
            walk(json.loads(path.read_text(encoding="utf-8")))
        except json.JSONDecodeError as e:
            sys.exit(f"{path}: not JSON: {e}")
    return found


def unplaced(classes, kinds, bases, found):
    def met(name):
        if name in found:
            return True
        return any(met(d) for d, b in bases.items() if b == name)

    return sorted(c for c in classes if kinds.get(c) not in ("static", "record") and not met(c))


def main():
    exe, game, content, demo_content = sys.argv[1:5]
    kinds, bases = kinds_and_bases(exe)
    demo = registered(pathlib.Path(game) / "demo")
    game_classes = registered(game) - demo
    problems = []
    stale = sorted(UNUSED_BY_DESIGN - game_classes)
    if stale:
        problems.append("no longer registered, take off the unused list: " + ", ".join(stale))
    missing = unplaced(game_classes - UNUSED_BY_DESIGN, kinds, bases, placed(content))
    if set(missing) - NOT_YET_PLACED:
        problems.append(f"placed nowhere in {content}: " + ", ".join(sorted(set(missing) - NOT_YET_PLACED)))
    now_placed = sorted(NOT_YET_PLACED - set(missing))
    if now_placed:
        problems.append("placed now, take off the not-yet-placed list: " + ", ".join(now_placed))
    used = sorted(UNUSED_BY_DESIGN & placed(content))
    if used:
        problems.append("placed although listed as unused: " + ", ".join(used))
    missing_demo = unplaced(demo, kinds, bases, placed(demo_content))
    if missing_demo:
        problems.append(f"demo classes placed nowhere in {demo_content}: " + ", ".join(missing_demo))
    for p in problems:
        print(p)
    if not problems:
        print(f"{len(game_classes)} game classes: placed in the shipped content but {len(UNUSED_BY_DESIGN)} unused "
              f"by design and {len(NOT_YET_PLACED)} not placed yet; {len(demo)} demo classes in the demo scene")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
