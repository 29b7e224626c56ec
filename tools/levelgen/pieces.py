"""Building blocks of a level template: one function per kind of thing, each returning the scene
objects (plain dicts, as the scene files hold them)."""


def r3(v):
    out = []
    for x in v:
        x = round(float(x), 3)
        out.append(int(x) if x == int(x) else x)
    return out


def node(name, position=None, components=None, children=None, id=None, active=True, rotation=None, tag=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None and any(rotation):
        o["rotation"] = r3(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(cls, fields=None, enabled=True):
    c = {"class": cls}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(id):
    return {"ref": id}


def asset(path):
    return {"asset": path}


def call(target, op, arg=None):
    c = {"target": ref(target), "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def material(color, texture=None, scale=None, emission=None):
    m = {"color": color}
    if emission:
        m["emission"] = emission
    if texture:
        m["texture"] = texture
    if scale:
        m["textureScale"] = scale
    return m


def mesh(kind, size, mat, center=None, shadows=True):
    f = {"mesh": kind, "size": r3(size)}
    if center:
        f["center"] = r3(center)
    f["material"] = mat
    if not shadows:
        f["castShadows"] = False
    return comp("MeshRenderer", f)


def box_collider(size, trigger=False, center=None):
    f = {}
    if trigger:
        f["isTrigger"] = True
    if center:
        f["center"] = r3(center)
    f["size"] = r3(size)
    return comp("BoxCollider", f)


def solid_box(name, center, size, mat):
    """A wall, floor or ceiling piece: collider and mesh of one size."""
    return node(name, center, [box_collider(size), mesh("box", size, mat)])


def usable(name, prompt, on_interact, size, position=None, once=False, gated=False, id=None,
           prompt_again=None, on_again=None, center=None):
    """What the player uses: a trigger box the view ray finds and the kit's Interactable. Gated, it
    starts switched off and the quest step before it switches it on."""
    fields = {"prompt": prompt}
    if prompt_again:
        fields["promptAgain"] = prompt_again
    if once:
        fields["once"] = True
    fields["onInteract"] = on_interact
    if on_again:
        fields["onInteractAgain"] = on_again
    comps = [box_collider(size, trigger=True, center=center), comp("Interactable", fields)]
    if id:  # a step switches it on and off
        comps.append(comp("ActiveSwitch"))
    return node(name, position, comps, id=id, active=not gated)


AUDIO_DOOR = {"clip": asset("data/audio/door.json"), "playOnAwake": False, "spatialBlend": 1}

WOOD = material([0.42, 0.3, 0.22, 1], "wood", [1, 1])
METAL = material([0.45, 0.47, 0.45, 1], "metal", [2, 2])
PAPER = [0.86, 0.82, 0.7, 1]
BONE = [0.95, 0.93, 0.9, 1]


def door_leaf(width, mat=WOOD, bolt=None, id=None):
    """The visible leaf on its hinge: the door swings it open."""
    # The hinge sits a little inside the opening, so the leaf swung open clears the jamb beside it.
    parts = [node("Handle", [0, 0, width - 0.2], [mesh("sphere", [0.16, 0.06, 0.06], material([0.6, 0.58, 0.5, 1], "metal"))])]
    if bolt:
        parts.append(door_bolt(width, bolt, id))
    return node("Panel", [0, 0, -width / 2 + 0.05], [mesh("box", [0.08, 2.45, width - 0.075], mat, center=[0, 0, (width - 0.075) / 2])],
                parts)


BOLT_PROMPT, UNBOLT_PROMPT = "Bolt the door", "Unbolt the door"


def door_bolt(width, side, door_id):
    """The bolt on the leaf's room side (side: +1 or -1 along the door's local x), a barrel bolt
    near the top of the leaf on the latch side, its bar shooting towards the jamb; the trigger box
    before it is what a player inside looks up at to use it (above the view of one who walks to the
    door, so the handle stays what is offered there), and no one outside reaches it through the
    shut leaf."""
    iron = material([0.22, 0.22, 0.24, 1], "metal")
    bolt, bar = door_id + "_bolt", door_id + "_bar"
    return node("Bolt", [side * 0.05, 0.75, width - 0.35], [
        box_collider([0.3, 0.3, 0.5], trigger=True, center=[side * 0.15, 0, 0]),
        comp("Interactable", {"prompt": BOLT_PROMPT, "promptAgain": UNBOLT_PROMPT, "onInteract": [call(bolt, "DoorBolt.Bolt")],
                              "onInteractAgain": [call(bolt, "DoorBolt.Unbolt")]}),
        comp("DoorBolt", {"door": ref(door_id), "bar": ref(bar)}),
        comp("AudioSource", {"clip": asset("data/audio/footstep.json"), "playOnAwake": False, "spatialBlend": 1, "pitch": 1.8}),
        mesh("box", [0.03, 0.08, 0.26], iron, shadows=False)],
        [node("Bar", [side * 0.03, 0, 0], [mesh("cylinder", [0.035, 0.2, 0.035], material([0.55, 0.55, 0.52, 1], "metal"), shadows=False)],
              rotation=[90, 0, 0], id=bar)], id=bolt)


def door_way(width, center=(0, 0, 0)):
    """The door's way in the walkers' navigation: shut while the door is."""
    return comp("NavMeshObstacle", {"center": list(center), "size": [0.6, 3, width]})


def door(name, id, position, yaw, width, interactive, mat=WOOD, bolt=None):
    # A door the player cannot open by hand is opened by the level: locked till then.
    comps = [comp("Animator", {"controller": asset("data/anim/door.json")}), comp("Door", None if interactive else {"locked": True}),
             box_collider([0.2, 2.5, width]), box_collider([0.2, 2.5, width], trigger=True), door_way(width)]
    if interactive:
        comps.append(comp("Interactable", {
            "prompt": "Open the door", "promptAgain": "Close the door",
            "onInteract": [call(id, "Door.Open"), call(id, "AudioSource.Play")],
            "onInteractAgain": [call(id, "Door.Close"), call(id, "AudioSource.Play")]}))
    comps.append(comp("AudioSource", dict(AUDIO_DOOR)))
    return node(name, position, comps, [door_leaf(width, mat, bolt, id)], id=id, rotation=[0, yaw, 0])


def ceiling_lamp(name, position, intensity=2.2, range_=8):
    return node(name, position, [mesh("cylinder", [0.35, 0.05, 0.35], material([0.9, 0.92, 1, 1], emission=[0.7, 0.75, 0.8, 1]),
                                      shadows=False)],
                [node("Beam", [0, -0.05, 0], [comp("Light", {"type": "spot", "color": [0.8, 0.85, 1, 1], "intensity": intensity,
                                                            "range": range_, "spotAngle": 80, "shadows": True})],
                      rotation=[90, 0, 0])])


def room_lamp(name, id, position, on):
    return node(name, position, [comp("ActiveSwitch"),
                                 mesh("sphere", [0.25, 0.12, 0.25], material([1, 0.95, 0.8, 1], emission=[1.5, 1.4, 1.1, 1]), shadows=False),
                                 comp("Light", {"type": "point", "color": [1, 0.93, 0.8, 1], "intensity": 1.2, "range": 7})],
                id=id, active=on)


def flicker_lamp(name, id, position, on):
    return node(name, position, [mesh("cylinder", [0.3, 0.05, 0.3], material([0.8, 0.8, 0.75, 1], emission=[0.6, 0.6, 0.55, 1]), shadows=False)],
                [node("Flicker", None, [comp("ActiveSwitch"),
                                        comp("Light", {"type": "point", "color": [0.85, 0.9, 1, 1], "intensity": 1, "range": 6}),
                                        comp("QT_LightBlink", {"MinTime": 0.02, "MaxTime": 0.3, "MinIntensity": 0.1, "MaxIntensity": 1.4})],
                      id=id, active=on)])


def flame(position):
    return node("Flame", position, [mesh("sphere", [0.05, 0.1, 0.05], material([1, 0.8, 0.3, 1], emission=[2, 1.2, 0.4, 1]), shadows=False),
                                    comp("Light", {"type": "point", "color": [1, 0.7, 0.35, 1], "intensity": 0.8, "range": 4})])


def candle_body():
    return mesh("cylinder", [0.09, 0.25, 0.09], material([0.9, 0.86, 0.72, 1]), center=[0, 0.125, 0])


# The clown's figure: part name, mesh, size, position, rotation, colour, texture, emission, scale.
RED, PURPLE, BLACK = [0.62, 0.08, 0.1, 1], [0.28, 0.1, 0.42, 1], [0.1, 0.08, 0.1, 1]
CLOWN_PARTS = [
    ("LegLeft", "capsule", [0.24, 0.45, 0.24], [-0.13, 0.45, 0], None, PURPLE, "fabric", None, [2, 2]),
    ("LegRight", "capsule", [0.24, 0.45, 0.24], [0.13, 0.45, 0], None, PURPLE, "fabric", None, [2, 2]),
    ("ShoeLeft", "sphere", [0.2, 0.12, 0.36], [-0.14, 0.06, 0.1], None, [0.7, 0.05, 0.05, 1], None, None, None),
    ("ShoeRight", "sphere", [0.2, 0.12, 0.36], [0.14, 0.06, 0.1], None, [0.7, 0.05, 0.05, 1], None, None, None),
    ("Body", "capsule", [0.58, 0.42, 0.42], [0, 1.2, 0], None, RED, "checker", None, [2, 2]),
    ("ButtonTop", "sphere", [0.07, 0.07, 0.05], [0, 1.32, 0.2], None, BONE, None, None, None),
    ("ButtonBottom", "sphere", [0.07, 0.07, 0.05], [0, 1.12, 0.21], None, BONE, None, None, None),
    ("Ruff", "cylinder", [0.62, 0.09, 0.62], [0, 1.58, 0], None, BONE, "fabric", None, [4, 1]),
    ("ArmLeft", "capsule", [0.15, 0.32, 0.15], [-0.38, 1.4, 0.25], [75, 0, -10], RED, "fabric", None, None),
    ("ArmRight", "capsule", [0.15, 0.32, 0.15], [0.38, 1.4, 0.25], [75, 0, 10], RED, "fabric", None, None),
    ("HandLeft", "sphere", [0.13, 0.13, 0.13], [-0.41, 1.38, 0.52], None, BONE, None, None, None),
    ("HandRight", "sphere", [0.13, 0.13, 0.13], [0.41, 1.38, 0.52], None, BONE, None, None, None),
    ("Head", "sphere", [0.38, 0.42, 0.38], [0, 1.83, 0], None, [0.97, 0.96, 0.94, 1], "skin", None, None),
    ("Nose", "sphere", [0.1, 0.1, 0.1], [0, 1.82, 0.2], None, [0.8, 0.02, 0.02, 1], None, [0.15, 0, 0, 1], None),
    ("SocketLeft", "sphere", [0.11, 0.09, 0.06], [-0.08, 1.9, 0.15], None, [0.02, 0.01, 0.01, 1], None, None, None),
    ("SocketRight", "sphere", [0.11, 0.09, 0.06], [0.08, 1.9, 0.15], None, [0.02, 0.01, 0.01, 1], None, None, None),
    ("EyeLeft", "sphere", [0.035, 0.035, 0.02], [-0.08, 1.9, 0.18], None, [0.1, 0, 0, 1], None, [1.6, 0.1, 0.04, 1], None),
    ("EyeRight", "sphere", [0.035, 0.035, 0.02], [0.08, 1.9, 0.18], None, [0.1, 0, 0, 1], None, [1.6, 0.1, 0.04, 1], None),
    ("Grin", "box", [0.26, 0.06, 0.04], [0, 1.72, 0.16], None, [0.35, 0.0, 0.02, 1], None, None, None),
    ("Teeth", "box", [0.2, 0.02, 0.02], [0, 1.735, 0.175], None, [0.85, 0.82, 0.6, 1], None, None, None),
    ("HairLeft", "sphere", [0.22, 0.24, 0.26], [-0.21, 1.9, -0.03], None, [0.85, 0.28, 0.05, 1], "noise", None, None),
    ("HairRight", "sphere", [0.22, 0.24, 0.26], [0.21, 1.9, -0.03], None, [0.85, 0.28, 0.05, 1], "noise", None, None),
    ("Hat", "cylinder", [0.16, 0.2, 0.16], [0, 2.1, 0], None, BLACK, None, None, None),
    ("HatBrim", "cylinder", [0.28, 0.02, 0.28], [0, 2.01, 0], None, BLACK, None, None, None),
]


# The figure's pivots: each part hangs from the hip, the shoulder or the torso it moves with.
PIVOTS = {"HipLeft": ("clownHipLeft", [-0.13, 0.9, 0]), "HipRight": ("clownHipRight", [0.13, 0.9, 0]),
          "ShoulderLeft": ("clownShoulderLeft", [-0.38, 1.5, 0]), "ShoulderRight": ("clownShoulderRight", [0.38, 1.5, 0]),
          "Torso": ("clownTorso", [0, 0, 0])}
PIVOT_OF = {"LegLeft": "HipLeft", "ShoeLeft": "HipLeft", "LegRight": "HipRight", "ShoeRight": "HipRight",
            "ArmLeft": "ShoulderLeft", "HandLeft": "ShoulderLeft", "ArmRight": "ShoulderRight", "HandRight": "ShoulderRight"}


def clown_figure():
    """The clown's figure, its legs on hip pivots and its arms on shoulder pivots (the shoulders
    ride on the torso, which bobs), for ClownGait to swing."""
    groups = {k: [] for k in PIVOTS}
    for name, kind, size, pos, rot, color, tex, emission, scale in CLOWN_PARTS:
        shadows = not (emission and name.startswith("Eye"))
        pivot = PIVOT_OF.get(name, "Torso")
        origin = PIVOTS[pivot][1]
        local = [pos[i] - origin[i] for i in range(3)]
        groups[pivot].append(node(name, local, [mesh(kind, size, material(color, tex, scale, emission), shadows=shadows)], rotation=rot))
    pivot = {k: node(k, PIVOTS[k][1], None, groups[k], id=PIVOTS[k][0]) for k in PIVOTS}
    pivot["Torso"]["children"] += [pivot["ShoulderLeft"], pivot["ShoulderRight"]]
    return node("Figure", None, None, [pivot["HipLeft"], pivot["HipRight"], pivot["Torso"]])


def clown_motion():
    """The components that give the figure its stride and the catch its sound and jolt."""
    return [comp("ClownGait", {"legLeft": ref("clownHipLeft"), "legRight": ref("clownHipRight"),
                               "armLeft": ref("clownShoulderLeft"), "armRight": ref("clownShoulderRight"), "body": ref("clownTorso")}),
            comp("ClownCatch", {"catchSound": ref("clownCatch")})]


def clown_catch_sound():
    return node("Catch", None, [comp("AudioSource", {"clip": asset("data/audio/clown_catch.json"), "playOnAwake": False})], id="clownCatch")


def clown(position, waypoint_ids, blood_ids):
    fields = {"walkSpeed": 3.5, "wP": [ref(w) for w in waypoint_ids], "gameOverUI": ref("gameOver"),
              "bloodSplashes": [ref("blood0"), ref("blood1")], "WarningAudioSource": ref("clownWarning")}
    if blood_ids:
        fields["objToDisableOnBabyMode"] = [ref(b) for b in blood_ids]
    return node("KillerClown", position, [
        comp("NavMeshAgent", {"speed": 3.5, "angularSpeed": 360, "acceleration": 8, "stoppingDistance": 1.2, "radius": 0.4, "height": 2.0}),
        comp("Animator", {"controller": asset("data/anim/clown.json")}),
        # The scream carries: full as far as the Ghost clown senses (14 m), so it stands out of the ambience and the music.
        comp("AudioSource", {"clip": asset("data/audio/clown_scream.json"), "playOnAwake": False, "spatialBlend": 1, "minDistance": 14}),
        comp("CapsuleCollider", {"center": [0, 0.95, 0], "radius": 0.4, "height": 1.9}),
        comp("KillerClown", fields)] + clown_motion(),
        [node("Warning", None, [comp("AudioSource", {"clip": asset("data/audio/clown_warning.json"), "loop": True, "spatialBlend": 1})],
              id="clownWarning"),
         clown_catch_sound(),
         clown_figure()], id="clown")


def silhouette(name, id, position, active, with_switch):
    """The hat man: a black coat and a hat, nothing else."""
    comps = [comp("ActiveSwitch")] if with_switch else None
    return node(name, position, comps, [
        node("Coat", [0, 0.85, 0], [mesh("capsule", [0.5, 1.7, 0.35], material([0.04, 0.04, 0.05, 1]))]),
        node("Head", [0, 1.85, 0], [mesh("sphere", [0.26, 0.3, 0.26], material([0.06, 0.06, 0.07, 1]))]),
        node("Brim", [0, 2.0, 0], [mesh("cylinder", [0.5, 0.02, 0.5], material([0.02, 0.02, 0.02, 1]))]),
        node("Crown", [0, 2.14, 0], [mesh("cylinder", [0.28, 0.26, 0.28], material([0.02, 0.02, 0.02, 1]))])],
        id=id, active=active)


# --- the canvases ---------------------------------------------------------------------------

def rect(pos, size):
    return comp("RectTransform", {"anchoredPosition": pos, "sizeDelta": size})


def label(text, size, font=30):
    return node("Label", None, [rect([0, 0], size), comp("Text", {"text": text, "fontSize": font, "color": [0.88, 0.85, 0.8, 1]})])


def button(name, pos, size, on_click, text, extra=None, id=None, active=True):
    comps = [rect(pos, size), comp("Image", {"color": [0.2, 0.18, 0.16, 0.95]}), comp("Button", {"onClick": on_click})]
    if extra:
        comps += extra
    return node(name, None, comps, [label(text, size)], id=id, active=active)


KEY_PLACES = {1: (-110, 150), 2: (0, 150), 3: (110, 150), 4: (-110, 50), 5: (0, 50), 6: (110, 50),
              7: (-110, -50), 8: (0, -50), 9: (110, -50), 0: (0, -150)}


def keypad_panel():
    keys = [button(f"Key{d}", list(KEY_PLACES[d]), [90, 80], [call("keypad", "KeyController.KeyPressNum", d)], str(d))
            for d in [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]]
    return node("KeyPadPanel", None, [rect([0, 0], [420, 640]), comp("Image", {"color": [0.08, 0.08, 0.09, 0.96]})], [
        node("Display", None, [rect([0, 250], [360, 70]), comp("Image", {"color": [0.02, 0.12, 0.05, 1]}),
                               comp("InputField", {"text": "", "onValueChanged": [call("keypadDisplay", "Text.SetText")]}),
                               comp("Text", {"text": "", "fontSize": 40, "color": [0.3, 1, 0.5, 1]})], id="keypadDisplay")]
        + keys + [
        button("Clear", [-110, -150], [90, 80], [call("keypad", "KeyController.KeyPressClr")], "C"),
        button("Enter", [110, -150], [90, 80], [call("keypad", "KeyController.KeyPressEnt")], "OK"),
        button("Close", [0, -260], [200, 60], [call("keypad", "KeyController.KeyPressClose"),
                                               call("keypadFace", "CanvasInteract.CanvasOff")], "Close")],
        id="keypadPanel", active=False)


def note_page(text):
    # The page writes itself out each time it opens.
    return node("NotePage", None, [rect([0, 0], [700, 800]), comp("Image", {"color": [0.86, 0.82, 0.7, 0.98]}),
                                   comp("TextAnimation", {"_text": ref("noteText")})], [
        node("Text", None, [rect([0, 60], [600, 600]), comp("Text", {"text": text, "fontSize": 32, "color": [0.15, 0.1, 0.08, 1]})],
             id="noteText"),
        button("Close", [0, -330], [220, 60], [call("note", "Note.ShowNoteUI", False)], "Close")],
        id="notePage", active=False)


def puzzle_canvas(note_text, skip_to):
    children = [keypad_panel(), note_page(note_text)]
    if skip_to is not None:
        # Bottom left: the bottom-right corner is the rectangle banner's, which would take its taps.
        children.append(button("SkipButton", [-780, -460], [260, 70], [call("sequence", "CutsceneSkipper.Skip", skip_to)], "Skip",
                               extra=[comp("ActiveSwitch")], id="skipButton", active=False))
    children.append(node("Caption", None, [rect([0, -400], [1200, 50]),
                                           comp("Text", {"text": "", "fontSize": 30, "color": [0.9, 0.88, 0.82, 1]})], id="caption"))
    return node("PuzzleCanvas", None, [rect([0, 0], [1920, 1080]), comp("Canvas", {"sortingOrder": 25})], children)


def game_over_canvas():
    return node("GameOverCanvas", None, [rect([0, 0], [1920, 1080]), comp("Canvas", {"sortingOrder": 15})], [
        node("BloodSplash0", None, [rect([-400, 150], [640, 640]), comp("Image", {"color": [0.55, 0, 0, 0.85], "sprite": "blood"})],
             id="blood0", active=False),
        node("BloodSplash1", None, [rect([450, -200], [760, 760]), comp("Image", {"color": [0.45, 0, 0, 0.9], "sprite": "blood"})],
             id="blood1", active=False),
        # The title stands below the failed panel that follows it (the HUD's top row is above it),
        # so neither cuts it.
        node("GameOver", None, [rect([0, 0], [1920, 1080]), comp("Image", {"color": [0, 0, 0, 0.9]})], [
            node("Title", None, [rect([0, -390], [1000, 60]), comp("Text", {"text": "The clown got you", "fontSize": 48,
                                                                         "color": [0.8, 0.1, 0.07, 1]})])],
            id="gameOver", active=False)])


def path_line(first_target):
    return node("PathLine", None, [
        comp("ActiveSwitch"),
        comp("mapPathCreator", {"wanderRadius": 0.2, "lineRenderer": ref("pathLineAir"), "onRoadLineRenderer": ref("pathLineRoad"),
                                "lineOffset": [0, 0.5, 0], "RoadlineOffset": [0, 0.05, 0], "targetSphere": ref("start"),
                                "endTransform": ref(first_target), "rayCastDistance": 5, "_LayerMask": -1})], [
        node("Air", None, [comp("LineRenderer", {"startWidth": 0.04, "endWidth": 0.04, "startColor": [0.3, 0.8, 1, 0.6],
                                                 "endColor": [0.3, 0.8, 1, 0.2]})], id="pathLineAir"),
        node("Road", None, [comp("LineRenderer", {"startWidth": 0.15, "endWidth": 0.15, "startColor": [0.2, 0.9, 0.4, 0.8],
                                                  "endColor": [0.2, 0.9, 0.4, 0.8]})], id="pathLineRoad")],
        id="pathLine")
