"""The walkthrough's walk: the player goes from place to place as a player does, through the
console's input only. Each leg turns the view with the pointer (`look`, 0.1 degree a pixel at
sensitivity 1) and holds the walk key for whole frames (`key w down`, `frames N`, `key w up`); the
player walks at a fixed speed, so where each leg ends is known here to the frame. The way between
two places runs over the plan's free cells (walls and furniture solid), cut into straight legs
that keep the player's body clear of every blocked cell; a closed door on the way is opened by
hand from its near side first, and a locked one is passed only once the level has opened it."""
import json
import math

from reach import Grid

MOVE_SPEED = 4.0          # the player's walk, metres a second (checked by the walkthrough)
FPS = 60                  # the console's virtual frames a second
STEP = MOVE_SPEED / FPS   # metres a frame
BODY = 0.43               # the player's capsule radius and a margin
DOOR_STAND = 1.2          # how far before a door the player stands to open it
DOOR_SWING = 1.0          # seconds a door takes to swing out of the way


class NoWay(Exception):
    pass


def heading(dx, dz):
    """The yaw that faces (dx, dz): 0 faces +z, 90 faces +x."""
    return math.degrees(math.atan2(dx, dz))


def wrap(angle):
    return ((angle + 180) % 360) - 180


class Walk:
    """The player's place and view as the lines so far leave them, and the lines."""

    def __init__(self, plan, doors, yaw, fmt, describe):
        self.plan = plan
        self.grid = Grid(plan)
        # Door letter -> (its cells, its centre, whether it runs along x, locked)
        self.doors = doors
        self.door_at = {cell: letter for letter, (cells, _, _, _) in doors.items() for cell in cells}
        self.open = set()
        self.pos = (0.0, 0.0)  # the start cell is the origin
        self.yaw = float(yaw)
        self.fmt = fmt
        self.describe = describe  # names a door for the lines, by its letter
        self.lines = []

    # --- the grid -------------------------------------------------------------------------

    def passable(self, cell, closed_ok=True):
        """Free, and no door there that stays shut: a closed one the player can open counts
        while the way is planned (closed_ok), not while the body walks."""
        if cell not in self.grid.free:
            return False
        letter = self.door_at.get(cell)
        return letter is None or letter in self.open or (closed_ok and not self.doors[letter][3])

    def clear(self, a, b):
        """Whether the body walks from a to b without touching a blocked cell or a closed door."""
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        samples = max(1, int(length / 0.1))
        for i in range(samples + 1):
            t = i / samples
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            for cx in range(math.floor(x - BODY + 0.5), math.floor(x + BODY + 0.5) + 1):
                for cz in range(math.floor(z - BODY + 0.5), math.floor(z + BODY + 0.5) + 1):
                    near_x = min(max(x, cx - 0.5), cx + 0.5)
                    near_z = min(max(z, cz - 0.5), cz + 0.5)
                    if math.hypot(x - near_x, z - near_z) >= BODY:
                        continue
                    if not self.passable((cx + self.plan.start[0], cz + self.plan.start[1]), closed_ok=False):
                        return False
        return True

    def cell_of(self, p):
        return (round(p[0]) + self.plan.start[0], round(p[1]) + self.plan.start[1])

    def centre(self, cell):
        return self.plan.world(*cell)

    def way(self, a, b):
        """Cells from the one under a to the one under b over passable cells."""
        saved = self.grid.free
        self.grid.free = {c for c in saved if self.passable(c)}
        try:
            return self.grid.way([self.cell_of(a)], [self.cell_of(b)])
        finally:
            self.grid.free = saved

    # --- the lines ------------------------------------------------------------------------

    def turn_to(self, yaw):
        turn = round(wrap(yaw - self.yaw), 1)
        if abs(turn) >= 0.05:
            self.lines.append(f"look {self.fmt(turn * 10)} 0")
            self.yaw = wrap(self.yaw + turn)

    def leg(self, to):
        dx, dz = to[0] - self.pos[0], to[1] - self.pos[1]
        frames = round(math.hypot(dx, dz) / STEP)
        if frames == 0:
            return
        self.turn_to(heading(dx, dz))
        self.lines += ["key w down", f"frames {frames}", "key w up"]
        a = math.radians(self.yaw)
        self.pos = (self.pos[0] + math.sin(a) * frames * STEP, self.pos[1] + math.cos(a) * frames * STEP)

    def straight_legs(self, points):
        """Legs through the points, each as long as the body keeps clear."""
        i = 0
        while i < len(points):
            j = len(points) - 1
            while j > i and not self.clear(self.pos, points[j]):
                j -= 1
            self.leg(points[j])
            i = j + 1

    def reachable_target(self, target):
        """The target, or where the body can stand nearest it when it lies in a blocked cell or
        against one (a use point drawn into a corner)."""
        if self.passable(self.cell_of(target), closed_ok=False) and self.clear(target, target):
            return target
        c0 = self.cell_of(target)
        cells = [(c0[0] + dc, c0[1] + dr) for dc in range(-2, 3) for dr in range(-2, 3)]
        cells = [c for c in cells if self.passable(c, closed_ok=False) and self.clear(self.centre(c), self.centre(c))]
        if not cells:
            return target
        best = min(cells, key=lambda c: math.hypot(self.centre(c)[0] - target[0], self.centre(c)[1] - target[1]))
        a = self.centre(best)
        lo, hi = 0.0, 1.0  # as far towards the target as the body stays clear
        for _ in range(12):
            mid = (lo + hi) / 2
            p = (a[0] + (target[0] - a[0]) * mid, a[1] + (target[1] - a[1]) * mid)
            lo, hi = (mid, hi) if self.clear(a, p) else (lo, mid)
        return (a[0] + (target[0] - a[0]) * lo, a[1] + (target[1] - a[1]) * lo)

    def opened_by_the_level(self, target):
        """A locked door the level opens on its own (a timer) that stands on the only way: waited
        for, as long as the timer that opens it runs, and checked open."""
        saved = self.open
        self.open = saved | {k for k, d in self.doors.items() if d[3]}
        try:
            cells = self.way(self.pos, target)
        finally:
            self.open = saved
        letter = next((self.door_at[c] for c in cells if self.door_at.get(c) not in (None, *self.open)
                       and self.doors[self.door_at[c]][3]), None)
        if letter is None:
            return False
        wait = max([o.seconds(self.plan, "seconds", 2) for o in self.plan.objects.values()
                    if o.kind == "timer" and ("open", letter) in o.actions] or [0])
        self.lines += [f"seconds {self.fmt(wait + DOOR_SWING)}", f"expect {self.describe(letter)} Door.isClosed false"]
        self.open.add(letter)
        return True

    def walk_to(self, target, what):
        """Walks to the point (x, z), opening the closed doors on the way."""
        target = self.reachable_target(target)
        for _ in range(2 * len(self.doors) + 1):
            cells = self.way(self.pos, target)
            if not cells:
                if self.opened_by_the_level(target):
                    continue
                raise NoWay(f"no way from ({self.pos[0]:.1f}, {self.pos[1]:.1f}) to {what} at "
                            f"({target[0]:.1f}, {target[1]:.1f}) over the free cells")
            shut = next((k for k, c in enumerate(cells) if self.door_at.get(c) not in (None, *self.open)), None)
            if shut is None:
                self.straight_legs([self.centre(c) for c in cells[1:-1]] + [target])
                return
            letter = self.door_at[cells[shut]]
            self.open_door(letter, cells[:shut])
        raise NoWay(f"the doors on the way to {what} do not open")

    def open_door(self, letter, before):
        """Walks up to the door from the side the way comes from, faces it and opens it."""
        _, (x, z), along_x, _ = self.doors[letter]
        come = self.centre(before[-1]) if before else self.pos
        if along_x:
            side = (0, 1 if come[1] > z else -1)
        else:
            side = (1 if come[0] > x else -1, 0)
        stand = (x + side[0] * DOOR_STAND, z + side[1] * DOOR_STAND)
        self.lines.append(f"echo the door {self.describe(letter)} opens")
        self.straight_legs([self.centre(c) for c in before[1:]] + [stand])
        self.turn_to(heading(-side[0], -side[1]))
        # The clown on its round may have opened the door already; shut, the handle offers to open it.
        self.lines += [f"call {self.describe(letter)} Door.Close", "frames 2",
                       'expect /_FPSPlayer InteractionManager.prompt "Open the door"', "key e tap", "frames 2",
                       f"expect {self.describe(letter)} Door.isClosed false", f"seconds {self.fmt(DOOR_SWING)}"]
        self.open.add(letter)

    def stand_at(self, target, yaw, what):
        """Walks to a place, checks the player got there, and faces the way given."""
        self.walk_to(target, what)
        self.lines.append(f"expect-near /_FPSPlayer {self.fmt(self.pos[0])} 1 {self.fmt(self.pos[1])} 0.35")
        if yaw is not None:
            self.turn_to(yaw)


def indexed_paths(root):
    """Object id -> a console path that names it alone: `Name[n]` where siblings share a name."""
    out = {}

    def walk(o, prefix):
        p = prefix
        if "id" in o:
            out[o["id"]] = p
        names = [c["name"] for c in o.get("children", [])]
        seen = {}
        for c in o.get("children", []):
            n = seen.get(c["name"], 0)
            seen[c["name"]] = n + 1
            walk(c, f"{p}/{c['name']}" + (f"[{n}]" if names.count(c["name"]) > 1 else ""))
    walk(root, f"/{root['name']}")
    return out


def script(plan, ctx, nn, built, targets, at, helpers, root):
    """The walkthrough of a level at Ghost: from the start the player walks to each objective in
    turn, faces it and uses it; the next objective shows, the doors it opens open, and walking into
    the exit finishes the level. The clown walks its round without seeing the player: the walk
    checks the way, the bot's tests the hunt. `at` maps object ids to console paths; `helpers`
    holds the generator's header, start_yaw, exit_center, delay_to_cutscene, fmt, footprint and
    keycode lines."""
    h = helpers
    fmt = h["fmt"]
    L = f"/Level{nn:02d}"
    out = [h["header"].format(nn=f"{nn:02d}"),
           f"# Level {nn} walked at Ghost: from the start the player walks to each objective in turn (the pointer turns",
           "# the view, the walk key is held for whole frames), faces it and uses it; the next objective shows, the",
           "# doors it opens open, and walking into the exit finishes the level. The clown walks its round unseeing.",
           "prefs delete-all", "prefs set difficultyLevel int 2", f"prefs set bOOlleVEl{nn - 1}UNLOCkedbOOl int 1",
           f"call asset:data/levels.json LevelsData.SetCurrentLevelIndex {nn - 1}", "scene Gameplay", "seconds 0.2",
           f"expect-active {L} true", "press /HUD/LevelStartPanel/GoButton", "frames 2",
           'expect-no-log "warning: "', 'expect-no-log "error: "',
           # Rounds cross the way: the clown walks through the player it does not see (the bot's runs
           # cover the hunt).
           f"set {L}/KillerClown KillerClown.canSeePlayer false", f"set {L}/KillerClown CapsuleCollider.enabled false",
           "set /_FPSPlayer FPSPlayer.smoothLook false", "set /_FPSPlayer FPSPlayer.sensitivityX 1",
           f"expect /_FPSPlayer FPSPlayer.moveSpeed {fmt(MOVE_SPEED)}",
           f"expect-near /_FPSPlayer 0 1 0 0.2",
           *h["keycode_lines"](ctx, L),
           f"expect /HUD/QuestText Text.text {json.dumps(plan.steps[0].text)}"]
    doors = {}
    for o in plan.objects.values():
        if o.kind == "door":
            x, z, _, _ = h["footprint"](plan, o)
            doors[o.letter] = (set(o.cells), (x, z), built[o.letter].along_x, o.p("locked") in ("1", "yes", "true"))
    named = indexed_paths(root)
    walk = Walk(plan, doors, h["start_yaw"](plan), fmt, lambda letter: named[plan.objects[letter].id])
    for i, s in enumerate(plan.steps):
        walk.lines.append(f"echo step {i + 1}: {s.text}")
        if s.letter == "E":
            walk.walk_to(h["exit_center"](plan), "the exit")
            walk.lines += ["frames 3", f'expect-analytics "Level {nn} Finished"', "expect-active /HUD/LevelFinishedPanel true"]
            break
        b = built[s.letter]
        for use in b.uses:
            if use[0] == "walk":
                walk.stand_at((use[1], use[2]), None, f"step {i + 1}")
                walk.lines.append("frames 3")
                continue
            _, x, z, face, prompt, extra = use
            walk.stand_at((x, z), face, f"step {i + 1}")
            walk.lines += ["frames 2", f"expect /_FPSPlayer InteractionManager.prompt {json.dumps(prompt)}", "key e tap",
                           "frames 2"]
            walk.lines += [e.replace("{L}", L) for e in extra]
        nxt = plan.steps[i + 1]
        walk.lines.append(f"expect /HUD/QuestText Text.text {json.dumps(nxt.text)}")
        walk.lines.append(f"expect {L}/Puzzles/PathLine mapPathCreator.endTransform {json.dumps(at[targets[i + 1]])}")
        for verb, arg in s.actions:
            if verb == "open":
                o = plan.objects[arg]
                walk.lines.append(f"expect {named[o.id if o.kind == 'door' else o.id + '_leaf']} Door.isClosed false")
                if o.kind == "door":
                    walk.open.add(o.letter)
                    walk.lines.append(f"seconds {fmt(DOOR_SWING)}")
        wait = h["delay_to_cutscene"](plan, s.actions)
        if wait is not None:
            walk.lines += [f"seconds {fmt(wait + 0.3)}",
                           f"expect {L}/Puzzles/Cinematics TimelineCinematicsManager.isPlaying true",
                           f"press {L}/PuzzleCanvas/SkipButton", "frames 10",
                           f"expect {L}/Puzzles/Cinematics TimelineCinematicsManager.isPlaying false",
                           "expect /_FPSPlayer InteractionManager.playerEnabled true"]
    out += walk.lines
    out.append(f"echo level {nn} done")
    return "\n".join(out) + "\n"
