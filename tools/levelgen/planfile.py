"""Reads a level plan (content/levels/plans/levelNN.plan, see docs/level-format.md) into a Plan:
the grid, the objects by letter, the quest chain. Every mistake is one PlanError naming the file,
the line and what is wrong."""
import math
import re
import shlex

WALL, VOID = "#", " "
DIRS = {"n": (0, -1), "s": (0, 1), "w": (-1, 0), "e": (1, 0)}  # (dcol, drow); a row down is +z


class PlanError(Exception):
    pass


class Obj:
    def __init__(self, letter, kind, params, actions, line):
        self.letter, self.kind, self.params, self.actions, self.line = letter, kind, params, actions, line
        self.cells = []  # (col, row) the letter covers in the map
        self.name = params.get("name")
        self.id = "o_" + letter

    def p(self, key, default=None):
        return self.params.get(key, default)

    def seconds(self, plan, key, default):
        """A time in seconds from the object's line: a finite number, 0 or more. NaN or Infinity
        would be written into the level file, which is then no JSON at all."""
        text = self.params.get(key)
        if text is None:
            return float(default)
        try:
            v = float(text)
        except ValueError:
            plan.err(self.line, f"{self.letter}: {key}={text!r} is not a number of seconds")
        if not math.isfinite(v) or v < 0:
            plan.err(self.line, f"{self.letter}: {key}={text} must be a finite number of seconds, 0 or more")
        return v


class Step:
    def __init__(self, letter, text, actions, line):
        self.letter, self.text, self.actions, self.line = letter, text, actions, line


class Plan:
    def __init__(self, path):
        self.path = path
        self.settings = {}
        self.settings_line = {}  # key -> the line that set it, for errors
        self.rows = []
        self.objects = {}  # letter -> Obj, in file order
        self.steps = []
        self.start = None
        self.exit_cells, self.lamps, self.waypoints = [], [], {}

    def err(self, line, what):
        raise PlanError(f"{self.path}:{line}: {what}" if line else f"{self.path}: {what}")

    # --- the grid -------------------------------------------------------------------------
    def cell(self, c, r):
        if 0 <= r < len(self.rows) and 0 <= c < len(self.rows[r]):
            return self.rows[r][c]
        return VOID

    def is_floor(self, c, r):
        return self.cell(c, r) not in (WALL, VOID)

    def is_wall(self, c, r):
        return self.cell(c, r) == WALL

    def world(self, c, r):
        """The centre of a cell in metres, the start cell at the origin."""
        return (c - self.start[0], r - self.start[1])


def parse_actions(text, plan, line):
    """`open B; show L; caption "It clicks"` -> [("open", "B"), ("show", "L"), ("caption", "It clicks")]."""
    out = []
    for part in [p.strip() for p in text.split(";") if p.strip()]:
        try:
            words = shlex.split(part)
        except ValueError as e:
            plan.err(line, f"bad quoting in {part!r}: {e}")
        verb, args = words[0], words[1:]
        if verb in ("open", "close", "show", "hide", "start", "stop") and len(args) == 1:
            out.append((verb, args[0]))
        elif verb in ("raise", "play") and not args:
            out.append((verb, None))
        elif verb == "caption" and len(args) == 1:
            out.append((verb, args[0]))
        else:
            plan.err(line, f"unknown action {part!r} (open X, close X, show X, hide X, start T, stop T, raise, play, caption \"text\")")
    return out


def split_arrow(text):
    if "->" in text:
        head, tail = text.split("->", 1)
        return head, tail
    return text, ""


def read(path):
    plan = Plan(path)
    with open(path, "rb") as f:
        raw_lines = f.read().split(b"\n")
    lines = []
    for n, raw in enumerate(raw_lines, 1):
        try:
            lines.append(raw.decode("utf-8"))
        except UnicodeDecodeError as e:
            plan.err(n, f"not UTF-8: byte 0x{raw[e.start]:02x} at column {e.start + 1}")
    i = 0
    map_line = None
    while i < len(lines):
        raw = lines[i]
        n = i + 1
        i += 1
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line == "map":
            map_line = n
            while i < len(lines) and lines[i].rstrip() != "end":
                plan.rows.append(lines[i].rstrip("\n"))
                i += 1
            if i == len(lines):
                plan.err(n, "map without its closing `end`")
            i += 1
            continue
        head, tail = split_arrow(line)
        try:
            words = shlex.split(head)
        except ValueError as e:
            plan.err(n, f"bad quoting: {e}")
        if not words:
            plan.err(n, "actions (->) follow a quest step or an object on the same line")
        if words[0] == "set":
            for w in words[1:]:
                if "=" not in w:
                    plan.err(n, f"expected key=value, found {w!r}")
                k, v = w.split("=", 1)
                plan.settings[k] = v
                plan.settings_line[k] = n
        elif words[0] == "quest":
            if len(words) != 3:
                plan.err(n, 'expected: quest LETTER "objective text" [-> actions]')
            plan.steps.append(Step(words[1], words[2], parse_actions(tail, plan, n), n))
        elif len(words) >= 3 and words[1] == "=":
            letter = words[0]
            if not re.fullmatch(r"[A-Za-z]", letter):
                plan.err(n, f"an object's letter is one of A-Z, a-z, found {letter!r}")
            if letter in ("S", "E"):
                plan.err(n, "S and E are the start and the exit")
            if letter in plan.objects:
                plan.err(n, f"letter {letter} defined twice")
            params = {}
            for w in words[3:]:
                if "=" not in w:
                    plan.err(n, f"expected key=value, found {w!r}")
                k, v = w.split("=", 1)
                params[k] = v
            plan.objects[letter] = Obj(letter, words[2], params, parse_actions(tail, plan, n), n)
        else:
            plan.err(n, f"cannot read {line!r}")
    if not plan.rows:
        plan.err(None, "no map")
    width = max(len(r) for r in plan.rows)
    plan.rows = [r.ljust(width) for r in plan.rows]
    for r, row in enumerate(plan.rows):
        for c, ch in enumerate(row):
            where = f"map row {r + 1}, column {c + 1}"
            if ch in (WALL, VOID, "."):
                continue
            if ch == "S":
                if plan.start:
                    plan.err(map_line + 1 + r, f"{where}: a second start")
                plan.start = (c, r)
            elif ch == "E":
                plan.exit_cells.append((c, r))
            elif ch == "*":
                plan.lamps.append((c, r))
            elif ch.isdigit():
                if ch in plan.waypoints:
                    plan.err(map_line + 1 + r, f"{where}: waypoint {ch} twice")
                plan.waypoints[ch] = (c, r)
            elif ch in plan.objects:
                plan.objects[ch].cells.append((c, r))
            else:
                plan.err(map_line + 1 + r, f"{where}: {ch!r} is not defined")
            # Nothing walkable may touch the map's edge: the wall or void closes the level.
            if r == 0 or c == 0 or r == len(plan.rows) - 1 or c == width - 1:
                plan.err(map_line + 1 + r, f"{where}: the map's edge must be wall or empty")
    if not plan.start:
        plan.err(None, "no start S in the map")
    if not plan.exit_cells:
        plan.err(None, "no exit E in the map")
    check_action_targets(plan)
    return plan


NEEDS_OBJECT = ("open", "close", "show", "hide", "start", "stop")


def check_action_targets(plan):
    """Every action names an object the plan defines, before anything follows the names."""
    owners = [(o.actions, o.line) for o in plan.objects.values()] + [(s.actions, s.line) for s in plan.steps]
    for actions, line in owners:
        for verb, arg in actions:
            if verb in NEEDS_OBJECT and arg not in plan.objects:
                plan.err(line, f"{verb} {arg}: no object {arg}")

