"""The world pieces a plan's letters stand for: one function per kind. Each builds its objects from
the plan's cells and settings and says how the level uses it: where its step completes (`done`),
the switch that makes it usable (`gate`), what its own `->` actions hang on (`fire`), the obstacles
it puts in the nav mesh and how the walkthrough uses it (`uses`)."""
import math

import extras
import keycodes
import saving
from pieces import (METAL, PAPER, WOOD, asset, box_collider, call, candle_body, comp, door, flame,
                    flicker_lamp, material, mesh, node, ref, room_lamp, silhouette, usable, AUDIO_DOOR)
from creatures import nest, police_officer
from planfile import DIRS

YAW = {(0, 1): 0, (1, 0): 90, (0, -1): 180, (-1, 0): 270}


class Built:
    def __init__(self, obj, group, root):
        self.obj, self.group, self.root = obj, group, root
        self.done = None      # event list the step's completion is appended to
        self.gate = None      # id of the ActiveSwitch object a step switches on
        self.fire = None      # event list the object's own actions go to
        self.obstacles = []   # (center, size) boxes the nav mesh keeps out
        self.uses = []        # ("use", x, z, yaw, prompt, extra script lines) / ("walk", x, z)
        self.target = obj.id  # what the quest step points at
        self.hide_after = True


def footprint(plan, obj):
    cs = [c for c, _ in obj.cells]
    rs = [r for _, r in obj.cells]
    c0, c1, r0, r1 = min(cs), max(cs), min(rs), max(rs)
    if len(obj.cells) != (c1 - c0 + 1) * (r1 - r0 + 1):
        plan.err(obj.line, f"{obj.letter}: its cells must form a rectangle")
    x0, z0 = plan.world(c0, r0)
    x1, z1 = plan.world(c1, r1)
    return (x0 + x1) / 2, (z0 + z1) / 2, c1 - c0 + 1, r1 - r0 + 1


def wall_dir(plan, obj):
    """The wall the object hangs on: `wall=n|s|e|w`, else the one wall all its cells touch."""
    want = obj.p("wall")
    choices = [want] if want else ["n", "s", "w", "e"]
    for d in choices:
        if d not in DIRS:
            plan.err(obj.line, f"{obj.letter}: wall= takes n, s, e or w")
        dc, dr = DIRS[d]
        if all(plan.is_wall(c + dc, r + dr) for c, r in obj.cells):
            return dc, dr
    plan.err(obj.line, f"{obj.letter} ({obj.kind}) must stand against a wall" + (f" on its {want} side" if want else ""))


def mounted(plan, obj, inset=0.04):
    """(x, z, yaw, (dx, dz)): the point on the wall face in front of the object's cells."""
    if not obj.cells:
        plan.err(obj.line, f"{obj.letter} ({obj.kind}) is not in the map")
    d = wall_dir(plan, obj)
    x, z, _, _ = footprint(plan, obj)
    return x + d[0] * (0.5 - inset), z + d[1] * (0.5 - inset), YAW[d], d


def along(yaw, dx):
    """World offset of a local +x offset on an object turned by yaw."""
    a = math.radians(yaw)
    return dx * math.cos(a), -dx * math.sin(a)


def standing(x, z, d, back):
    return x - d[0] * back, z - d[1] * back


def name_of(obj, default, counts):
    if obj.name:
        return obj.name
    return default if counts.get(obj.kind, 0) <= 1 else default + obj.letter


# --- the kinds ------------------------------------------------------------------------------

def k_note(plan, obj, ctx):
    x, z, yaw, d = mounted(plan, obj)
    use = usable("Use", "Read the note", [call("note", "Note.ShowNoteUI", True)], [0.5, 0.8, 0.3], [0, 0, -0.1],
                 gated=ctx.gated(obj), id=obj.id + "_use")
    note = comp("Note", {"noteUI": ref("notePage"), "onCloseEvent": []})
    b = Built(obj, "Puzzles", node("Note", [x, 1.55, z], [note, mesh("box", [0.24, 0.32, 0.02], material(PAPER), shadows=False)],
                                   [use], id="note", rotation=[0, yaw, 0]))
    b.target = "note"
    b.done, b.gate = note["fields"]["onCloseEvent"], use["id"]
    sx, sz = standing(x, z, d, 1.2)
    b.uses.append(("use", sx, sz, yaw, "Read the note", ["press {L}/PuzzleCanvas/NotePage/Close", "frames 2"]))
    ctx.note = obj
    return b


def k_keypad(plan, obj, ctx):
    x, z, yaw, d = mounted(plan, obj)
    code = ctx.code
    ctrl = comp("KeyPadController", {**keycodes.controller_fields(ctx), "codeText": ref("keypadDisplay"),
                                     "KeyPad": ref("keypad"), "keypadModel": ref(extras.KEYPAD_FACE), "beep": asset("data/audio/beep.json"),
                                     "denied": asset("data/audio/denied.json"), "onSuccessEvent": [extras.keypad_hint_off()]})
    use = usable("Use", "Use the keypad", [call("keypad", "KeyPad.ShowKeypadUI", True)], [0.5, 0.7, 0.3], [0, 0, -0.1],
                 gated=ctx.gated(obj), id=obj.id + "_use")
    extras.keypad_by_keyboard(use)
    root = node("KeyPad", [x, 1.5, z], [
        comp("KeyPad", {"KeyPadUI": ref("keypadPanel")}), comp("AudioSource", {"playOnAwake": False, "spatialBlend": 1}), ctrl,
        comp("KeyController", {"keyPad": ref("keypad")}),
        mesh("box", [0.32, 0.45, 0.05], material([0.18, 0.19, 0.2, 1], "metal"))],
        [node("Screen", [0, 0.13, -0.03], [mesh("box", [0.24, 0.08, 0.01], material([0.05, 0.2, 0.1, 1], emission=[0.05, 0.5, 0.2, 1]),
                                                shadows=False)]), use, extras.keypad_hint()],
        id="keypad", tag="KeyPad", rotation=[0, yaw, 0])
    b = Built(obj, "Puzzles", root)
    b.target = "keypad"
    b.done, b.gate = ctrl["fields"]["onSuccessEvent"], use["id"]
    sx, sz = standing(x, z, d, 1.2)
    keys = [f"press {{L}}/PuzzleCanvas/KeyPadPanel/Key{ch}" for ch in code] + ["press {L}/PuzzleCanvas/KeyPadPanel/Enter", "frames 2"]
    b.uses.append(("use", sx, sz, yaw, "Use the keypad", keys))
    ctx.keypad = obj
    return b


def k_projector(plan, obj, ctx):
    x, z, yaw, _ = mounted(plan, obj, inset=0.06)
    b = Built(obj, "Puzzles", node("CodeProjector", [x, 1.7, z], [
        comp("TextMesh", {"text": "", "color": [0.92, 0.86, 0.72, 1], "characterSize": 0.35, "fontSize": 48}),
        comp("ValidCodeProjector", {"textMesh": ref(obj.id), "keyPadController": ref("keypad")})],
        [node("Smear", [0, 0, 0.008], [mesh("box", [0.9, 0.35, 0.005], material([0.35, 0.02, 0.02, 1], "noise", emission=[0.12, 0, 0, 1]),
                                            shadows=False), comp("TextureUVOffset", {"scrollOfset": [0, -0.03]})]),
         *keycodes.reveal(ctx, obj.id)],
        id=obj.id, rotation=[0, yaw, 0]))
    ctx.projector = obj
    return b


def k_fusebox(plan, obj, ctx):
    x, z, yaw, d = mounted(plan, obj)
    on_use = [call(obj.id, "FuseBox.placeBattery")]
    use = usable("Use", "Place the fuse", on_use, [0.6, 0.8, 0.4], [0, 0, -0.15], once=True, gated=ctx.gated(obj), id=obj.id + "_use")
    b = Built(obj, "Puzzles", node(name_of(obj, "FuseBox", ctx.counts), [x, 1.4, z], [
        comp("FuseBox", {"fuse": ref(obj.id + "_fuse")}), mesh("box", [0.5, 0.7, 0.16], METAL, center=[0, 0, -0.08])], [
        node("Fuse", [0, 0, -0.06], [mesh("cylinder", [0.08, 0.22, 0.08], material([0.7, 0.12, 0.08, 1], emission=[0.25, 0.02, 0, 1]),
                                         center=[0, 0, -0.08])], id=obj.id + "_fuse"),
        node("Lamp", [0.17, 0.25, -0.17], [mesh("sphere", [0.04, 0.04, 0.02], material([1, 0.1, 0.05, 1], emission=[1.5, 0.1, 0.05, 1]),
                                                shadows=False)]), use], id=obj.id, rotation=[0, yaw, 0]))
    b.done, b.gate = use["components"][1]["fields"]["onInteract"], use["id"]
    sx, sz = standing(x, z, d, 1.2)
    b.uses.append(("use", sx, sz, yaw, "Place the fuse", []))
    return b


def k_fireplace(plan, obj, ctx):
    x, z, yaw, d = mounted(plan, obj, inset=0.25)
    fire = comp("FirePlace", {"onSuccessEvent": []})
    gated = ctx.gated(obj)
    candles, uses = [], []
    for i, dx in ((1, -0.9), (2, 0.9)):
        candles.append(node(f"Candle{i}", [dx, 1.1, 0], [candle_body()], [flame([0, 0.3, 0])]))
        uses.append(usable(f"Candle{i}", "Light the candle", [call(obj.id, f"FirePlace.FireCandle{i}")], [0.35, 0.9, 0.5],
                           [dx, 1.45, -0.1], once=True))
    gate = node("Use", None, [comp("ActiveSwitch")], uses, id=obj.id + "_use", active=not gated)
    b = Built(obj, "Puzzles", node(name_of(obj, "FirePlace", ctx.counts), [x, 0, z], [
        fire, box_collider([2.6, 1.1, 0.5], center=[0, 0.55, 0]),
        mesh("box", [2.6, 1.1, 0.5], material([0.35, 0.28, 0.25, 1], "concrete", [1, 1]), center=[0, 0.55, 0])],
        candles + [node("Embers", [0, 0.3, -0.26], [
            mesh("box", [1.0, 0.3, 0.05], material([0.1, 0.02, 0, 1], "noise", [3, 3], emission=[1.2, 0.35, 0.05, 1]), shadows=False),
            comp("Light", {"type": "point", "color": [1, 0.45, 0.15, 1], "intensity": 1.4, "range": 7})]), gate],
        id=obj.id, rotation=[0, yaw, 0]))
    b.done, b.gate = fire["fields"]["onSuccessEvent"], gate["id"]
    b.obstacles.append(((x, 0.55, z), rotated([2.6, 1.1, 0.5], yaw)))
    for dx in (-0.9, 0.9):
        ox, oz = along(yaw, dx)
        sx, sz = standing(x + ox, z + oz, d, 1.3)
        b.uses.append(("use", sx, sz, yaw, "Light the candle", []))
    return b


def k_offering(plan, obj, ctx):
    """The altar of the spider and the rat: both placed, the check passes."""
    x, z, yaw, d = mounted(plan, obj, inset=0.35)
    altar = comp("Candle", {"onSuccess": []})
    gated = ctx.gated(obj)
    uses, props = [], []
    for name, dx, op, color in (("Spider", -0.45, "PlaceSpider", [0.08, 0.06, 0.06, 1]), ("Rat", 0.45, "PlaceRat", [0.4, 0.36, 0.33, 1])):
        pid = f"{obj.id}_{name.lower()}"
        props.append(node(name, [dx, 0.95, 0], [comp("ActiveSwitch"), mesh("sphere", [0.22, 0.12, 0.3], material(color, "fabric"))],
                          id=pid, active=False))
        uses.append(usable(f"Place{name}", f"Place the {name.lower()}",
                           [call(obj.id, f"Candle.{op}"), call(pid, "ActiveSwitch.SetActive", True), call(obj.id, "Candle.Action")],
                           [0.5, 1.0, 0.6], [dx, 1.4, -0.1], once=True))
    gate = node("Use", None, [comp("ActiveSwitch")], uses, id=obj.id + "_use", active=not gated)
    ctx.creatures = True
    b = Built(obj, "Puzzles", node(name_of(obj, "Altar", ctx.counts), [x, 0, z], [
        altar, box_collider([1.6, 0.9, 0.6], center=[0, 0.45, 0]), mesh("box", [1.6, 0.9, 0.6], WOOD, center=[0, 0.45, 0])],
        props + [gate, nest(obj.id, [(-1.1, -1.7), (1.1, -1.7)])], id=obj.id, rotation=[0, yaw, 0]))
    b.done, b.gate = altar["fields"]["onSuccess"], gate["id"]
    b.obstacles.append(((x, 0.45, z), rotated([1.6, 0.9, 0.6], yaw)))
    for dx, prompt in ((-0.45, "Place the spider"), (0.45, "Place the rat")):
        ox, oz = along(yaw, dx)
        sx, sz = standing(x + ox, z + oz, d, 1.3)
        b.uses.append(("use", sx, sz, yaw, prompt, []))
    return b


def k_drawer(plan, obj, ctx):
    x, z, yaw, d = mounted(plan, obj, inset=0.26)
    use = usable("Use", obj.p("prompt", "Open the drawer"), [call(obj.id + "_leaf", "Door.Open"), call(obj.id + "_leaf", "AudioSource.Play")],
                 [0.8, 1.4, 0.3], [0, 1.2, -0.42], once=True, gated=ctx.gated(obj), id=obj.id + "_use")
    leaf = node("Front", [0.38, 0.5, -0.26], [comp("Animator", {"controller": asset("data/anim/door.json")}), comp("Drawer"),
                                              comp("AudioSource", dict(AUDIO_DOOR))],
                [node("Panel", None, [mesh("box", [0.76, 0.95, 0.03], material([0.36, 0.3, 0.24, 1], "wood"), center=[-0.38, 0, 0])])],
                id=obj.id + "_leaf", rotation=[0, 180, 0])
    b = Built(obj, "Puzzles", node(name_of(obj, "Cabinet", ctx.counts), [x, 0, z], [
        box_collider([0.8, 1.0, 0.5], center=[0, 0.5, 0]), mesh("box", [0.8, 1.0, 0.5], material([0.4, 0.33, 0.26, 1], "wood"), center=[0, 0.5, 0])],
        [leaf, use], id=obj.id, rotation=[0, yaw, 0]))
    b.done, b.gate = use["components"][1]["fields"]["onInteract"], use["id"]
    b.obstacles.append(((x, 0.5, z), rotated([0.8, 1.0, 0.5], yaw)))
    sx, sz = standing(x, z, d, 1.3)
    b.uses.append(("use", sx, sz, yaw, obj.p("prompt", "Open the drawer"), []))
    return b


def k_police(plan, obj, ctx):
    """A police officer against the wall who hands over a key: the step completes when asked."""
    x, z, yaw, d = mounted(plan, obj, inset=0.3)
    prompt = obj.p("prompt", "Ask the officer for the key")
    officer, done, gate = police_officer(name_of(obj, "PoliceOfficer", ctx.counts), obj.id, [x, 0, z], yaw, prompt,
                                         ctx.gated(obj), [])
    b = Built(obj, "Puzzles", officer)
    b.done, b.gate = done, gate
    b.obstacles.append(((x, 0.95, z), rotated([0.6, 1.9, 0.4], yaw)))
    sx, sz = standing(x, z, d, 1.3)
    b.uses.append(("use", sx, sz, yaw, prompt, []))
    return b


def k_door(plan, obj, ctx):
    x, z, w, dpt = footprint(plan, obj)
    if w > 1 and dpt > 1:
        plan.err(obj.line, f"{obj.letter}: a door is one cell deep")
    if w == 1 and dpt == 1:
        c, r = obj.cells[0]
        along_x = plan.is_wall(c - 1, r) and plan.is_wall(c + 1, r)
    else:
        along_x = w > 1
    width = w if along_x else dpt
    if width < 2 and obj.p("narrow") != "ok":
        plan.err(obj.line, f"{obj.letter}: a door way is at least 2 cells wide (the bot's controller needs 1.2 m)")
    locked = obj.p("locked") in ("1", "yes", "true")
    mat = METAL if obj.p("leaf") == "metal" else WOOD
    yaw = 90 if along_x else 0
    b = Built(obj, "Props", door(name_of(obj, "Door", ctx.counts), obj.id, [x, 1.25, z], yaw, width, not locked, mat,
                                 bolt_side(plan, obj, yaw, locked)))
    b.hide_after = False
    b.done = None
    b.along_x = along_x
    return b


def bolt_side(plan, obj, yaw, locked):
    """`bolt=n|s|e|w`: the side of the door (its room) the bolt is on, as +1 or -1 along the door's
    local x; None without one. Only a door the player opens by hand has a bolt."""
    want = obj.p("bolt")
    if not want:
        return None
    if want not in DIRS:
        plan.err(obj.line, f"{obj.letter}: bolt= takes n, s, e or w (the side of the room it bolts)")
    if locked:
        plan.err(obj.line, f"{obj.letter}: a locked door has no bolt (the level opens it)")
    dc, dr = DIRS[want]
    lx, lz = along(yaw, 1)
    side = round(dc * lx + dr * lz)
    if side == 0:
        plan.err(obj.line, f"{obj.letter}: bolt={want} runs along the door's wall; name the side of its room")
    return side


def k_trigger(plan, obj, ctx):
    x, z, w, dpt = footprint(plan, obj)
    trig = comp("GMTrigger", {"triggerOnce": True, "targetTag": "Player", "onTriggerEnter": []})
    gated = ctx.gated(obj)
    comps = [box_collider([w, 2.5, dpt], trigger=True), trig] + ([comp("ActiveSwitch")] if gated else [])
    b = Built(obj, "Puzzles", node(name_of(obj, "Checkpoint", ctx.counts), [x, 1.25, z], comps, id=obj.id, active=not gated))
    b.done = b.fire = trig["fields"]["onTriggerEnter"]
    b.gate = obj.id if gated else None
    b.hide_after = False
    b.uses.append(("walk", x, z))
    return b


def k_scare(plan, obj, ctx):
    """A volume that knocks once somewhere near the first time the player walks in."""
    x, z, w, dpt = footprint(plan, obj)
    thud = obj.id + "_thud"
    enter = [call(thud, "TriggerSound.Play")]
    b = Built(obj, "Puzzles", node(name_of(obj, "ScareVolume", ctx.counts), [x, 1, z], [
        box_collider([w, 2.5, dpt], trigger=True), comp("TriggerEvent", {"onTriggerEnter": enter}),
        *saving.played_once(obj, enter)],
        [node("Thud", [0, 1.5, 2], [comp("AudioSource", {"clip": asset("data/audio/clown_warning.json"), "playOnAwake": False, "spatialBlend": 1}),
                                    comp("TriggerSound", {"triggerOnce": True})], id=thud)], id=obj.id))
    b.fire = enter
    return b


def k_creak(plan, obj, ctx):
    x, z, w, dpt = footprint(plan, obj)
    return Built(obj, "Puzzles", node(name_of(obj, "CreakVolume", ctx.counts), [x, 1, z], [
        box_collider([w, 2.5, dpt], trigger=True), comp("TriggerSounds", {"m_Sound": asset("data/audio/door.json")})], id=obj.id))


def k_switch(plan, obj, ctx):
    x, z, yaw, d = mounted(plan, obj)
    lamp = obj.p("lamp")
    if not lamp or lamp not in ctx.plan.objects:
        plan.err(obj.line, f"{obj.letter}: a switch names its lamp, lamp=LETTER")
    lid = ctx.plan.objects[lamp].id
    on = [call(lid, "ActiveSwitch.SetActive", True)]
    use = usable("Use", "Flip the switch", [call(obj.id, "ToggleEvent.Toggle")], [0.4, 0.9, 0.3], [0, 0.3, -0.1],
                 gated=ctx.gated(obj), id=obj.id + "_use")
    b = Built(obj, "Puzzles", node(name_of(obj, "LightSwitch", ctx.counts), [x, 1.3, z], [
        comp("ToggleEvent", {"isOn": False, "onToggleOn": on, "onToggleOff": [call(lid, "ActiveSwitch.SetActive", False)]}),
        mesh("box", [0.1, 0.16, 0.03], material([0.85, 0.83, 0.78, 1]))], [use], id=obj.id, rotation=[0, yaw, 0]))
    b.gate = use["id"]
    b.done = b.fire = on
    sx, sz = standing(x, z, d, 1.0)
    b.uses.append(("use", sx, sz, yaw, "Flip the switch", []))
    return b


def k_lamp(plan, obj, ctx):
    x, z, _, _ = footprint(plan, obj)
    return Built(obj, "Puzzles", room_lamp(name_of(obj, "RoomLamp", ctx.counts), obj.id, [x, 2.9, z], obj.p("on") == "1"))


def k_flicker(plan, obj, ctx):
    x, z, _, _ = footprint(plan, obj)
    b = Built(obj, "Puzzles", flicker_lamp(name_of(obj, "FlickerLamp", ctx.counts), obj.id, [x, 2.9, z], obj.p("on") == "1"))
    return b


def k_hatman(plan, obj, ctx):
    """The hat man walking his beat under a lamp that stutters while he is near; shown by a step."""
    x, z, w, dpt = footprint(plan, obj)
    (c0, r0), (c1, r1) = min(obj.cells), max(obj.cells)
    a, b_ = plan.world(c0, r0), plan.world(c1, r1)
    yaw_go = math.degrees(math.atan2(b_[0] - a[0], b_[1] - a[1])) % 360
    man = silhouette("ScenepieceHatman", obj.id + "_man", [a[0], 0, a[1]], True, False)
    man.setdefault("components", []).append(comp("Move", {"points": [[a[0], 0, a[1]], [b_[0], 0, b_[1]]],
                                                          "orients": [[0, yaw_go, 0], [0, (yaw_go + 180) % 360, 0]], "accuracy": 0.05}))
    lamp = node("HatmanLamp", [x, 2.9, z], [
        mesh("cylinder", [0.3, 0.05, 0.3], material([0.8, 0.8, 0.75, 1], emission=[0.5, 0.5, 0.45, 1]), shadows=False),
        comp("Light", {"type": "point", "color": [1, 0.9, 0.75, 1], "intensity": 1, "range": 6}),
        comp("QT_LightBlinkTrigger", {"MinTime": 0.02, "MaxTime": 0.2, "MinIntensity": 0, "MaxIntensity": 1.5, "m_HatMan": ref(obj.id + "_man")})])
    return Built(obj, "Puzzles", node(name_of(obj, "HatmanScene", ctx.counts), None, [comp("ActiveSwitch")], [lamp, man],
                                      id=obj.id, active=obj.p("on") == "1"))


def k_figure(plan, obj, ctx):
    x, z, _, _ = footprint(plan, obj)
    ctx.figure = obj
    return Built(obj, "Puzzles", silhouette("DoorwayFigure", obj.id, [x, 0, z], False, False))


FURNITURE = {  # height, colour, texture, lift (the top stands this high above the floor)
    "bed": (0.6, [0.75, 0.77, 0.76, 1], "fabric"),
    "table": (0.8, [0.4, 0.3, 0.22, 1], "wood"),
    "desk": (0.8, [0.36, 0.28, 0.2, 1], "wood"),
    "shelf": (2.0, [0.34, 0.3, 0.26, 1], "wood"),
    "locker": (2.0, [0.3, 0.32, 0.3, 1], "metal"),
    "crate": (1.0, [0.45, 0.36, 0.24, 1], "wood"),
    "pew": (0.5, [0.3, 0.2, 0.14, 1], "wood"),
    "slab": (0.9, [0.6, 0.62, 0.63, 1], "metal"),
    "boiler": (2.4, [0.35, 0.3, 0.28, 1], "metal"),
    "washer": (1.0, [0.82, 0.83, 0.8, 1], "metal"),
    "stove": (0.9, [0.3, 0.3, 0.32, 1], "metal"),
    "seats": (0.7, [0.45, 0.08, 0.1, 1], "fabric"),
    "pillar": (3.0, [0.5, 0.5, 0.48, 1], "concrete"),
    "railing": (1.1, [0.3, 0.3, 0.3, 1], "metal"),
}


def pieces_of(obj):
    """The letter's cells split into pieces that touch side by side."""
    left, out = set(obj.cells), []
    while left:
        todo, piece = [min(left)], []
        left.discard(todo[0])
        while todo:
            c, r = todo.pop()
            piece.append((c, r))
            for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if n in left:
                    left.discard(n)
                    todo.append(n)
        out.append(sorted(piece))
    return sorted(out)


class _Part:
    def __init__(self, obj, cells):
        self.letter, self.line, self.cells = obj.letter, obj.line, cells


def k_furniture(plan, obj, ctx):
    """Furniture stands in the way: a solid box the nav mesh keeps out. A letter may stand for
    several pieces of one kind."""
    h, color, tex = FURNITURE[obj.kind]
    parts = pieces_of(obj)
    nodes, obstacles = [], []
    for i, cells in enumerate(parts):
        x, z, w, dpt = footprint(plan, _Part(obj, cells))
        sw, sd = w - 0.1, dpt - 0.1
        name = name_of(obj, obj.kind.capitalize(), ctx.counts) + (str(i) if len(parts) > 1 else "")
        nodes.append(node(name, [x, h / 2, z], [box_collider([sw, h, sd]), mesh("box", [sw, h, sd], material(color, tex, [1, 1]))]))
        obstacles.append(((x, h / 2, z), [sw, h, sd]))
    root = nodes[0] if len(nodes) == 1 else node(name_of(obj, obj.kind.capitalize(), ctx.counts) + "s", None, None, nodes)
    root["id"] = obj.id
    b = Built(obj, "Props", root)
    b.obstacles = obstacles
    return b


def spread(plan, obj, ctx, group, default, make):
    """A letter standing for one or more flat pieces of one kind."""
    parts = pieces_of(obj)
    nodes = []
    for i, cells in enumerate(parts):
        x, z, w, dpt = footprint(plan, _Part(obj, cells))
        nodes.append(make(name_of(obj, default, ctx.counts) + (str(i) if len(parts) > 1 else ""), x, z, w, dpt))
    root = nodes[0] if len(nodes) == 1 else node(name_of(obj, default, ctx.counts) + "s", None, None, nodes)
    root["id"] = obj.id
    return Built(obj, group, root)


def k_glass(plan, obj, ctx):
    return spread(plan, obj, ctx, "Hazards", "BrokenGlass", lambda name, x, z, w, d: node(name, [x, 0, z], [
        box_collider([w, 0.1, d], trigger=True),
        mesh("box", [w, 0.02, d], material([0.75, 0.85, 0.9, 0.35], "noise", [2, 2]), shadows=False)]))


def k_blood(plan, obj, ctx):
    ctx.blood.append(obj.id)
    return spread(plan, obj, ctx, "Puzzles", "BloodTrail", lambda name, x, z, w, d: node(name, [x, 0.01, z], [
        box_collider([w, 0.02, d], trigger=True),
        mesh("box", [w, 0.005, d], material([0.4, 0.01, 0.02, 0.9], "blood", [0.6, 1.0]), shadows=False)]))


def k_timer(plan, obj, ctx):
    done = []
    b = Built(obj, "Puzzles", node(name_of(obj, "Timer", ctx.counts), None, [
        comp("TimedEvent", {"playOnAwake": False, "targetTime": obj.seconds(plan, "seconds", 2), "onTimerFinished": done})], id=obj.id))
    b.fire = done
    return b


def k_listener(plan, obj, ctx):
    resp = []
    b = Built(obj, "Puzzles", node(name_of(obj, "Listener", ctx.counts), None, [
        comp("GMEventListener", {"gMEvent": asset(ctx.channel_path), "response": resp})], id=obj.id))
    b.fire = resp
    ctx.uses_channel = True
    return b


def rotated(size, yaw):
    return [size[2], size[1], size[0]] if yaw % 180 == 90 else list(size)


KINDS = {"note": k_note, "keypad": k_keypad, "projector": k_projector, "fusebox": k_fusebox, "fireplace": k_fireplace,
         "offering": k_offering, "drawer": k_drawer, "door": k_door, "trigger": k_trigger, "scare": k_scare, "creak": k_creak,
         "switch": k_switch, "lamp": k_lamp, "flicker": k_flicker, "hatman": k_hatman, "figure": k_figure, "glass": k_glass,
         "blood": k_blood, "timer": k_timer, "listener": k_listener, "police": k_police}
for _k in FURNITURE:
    KINDS[_k] = k_furniture
KINDS["savepoint"] = saving.k_savepoint
KINDS.update(extras.KINDS)
NOT_IN_MAP = {"timer", "listener"}
