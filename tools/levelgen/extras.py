"""Things a player meets on the way that no quest step needs: a floor plan on a wall that draws the
way out and points the HUD arrow at it, a bat that bursts out of the dark at the player's face, and
a ceiling panel that breaks loose and shatters on the floor."""
from pieces import asset, box_collider, call, comp, material, mesh, node, rect, ref, usable

DUST = "data/fx/dust.json"
DIRS = {"n": (0, -1), "s": (0, 1), "e": (1, 0), "w": (-1, 0)}
YAW = {(0, 1): 0, (1, 0): 90, (0, -1): 180, (-1, 0): 270}


def _heading(plan, obj):
    d = obj.p("dir")
    if d not in DIRS:
        plan.err(obj.line, f"{obj.letter} ({obj.kind}): dir=n|s|e|w, the way the player walks in")
    return DIRS[d]


def k_map(plan, obj, ctx):
    """The floor plan: reading it lays the route to the exit on the floor and starts the arrow."""
    from kinds import Built, mounted, standing
    x, z, yaw, d = mounted(plan, obj)
    rid = obj.id
    hx, hz = standing(x, z, d, 1.0)
    use = usable("Use", "Read the map", [call(rid, "WallMap.Read"), call(rid, "AudioSource.Play")], [0.9, 0.8, 0.3], [0, 0, -0.1],
                 id=rid + "_use")
    board = node("WallMap", [x, 1.5, z], [
        comp("WallMap", {"route": ref(rid + "_route"), "here": ref(rid + "_here"), "destination": ref("exit"),
                         "arrow": ref("guideArrow")}),
        comp("AudioSource", {"clip": asset("data/audio/footstep.json"), "playOnAwake": False, "spatialBlend": 1}),
        mesh("box", [0.9, 0.62, 0.02], material([0.5, 0.48, 0.4, 1], "tiles", [5, 3]), shadows=False)],
        [node("YouAreHere", [0.12, -0.08, -0.012], [mesh("sphere", [0.05, 0.05, 0.01], material([0.9, 0.05, 0.05, 1],
                                                                                             emission=[0.8, 0, 0, 1]), shadows=False)]),
         use], id=rid, rotation=[0, yaw, 0])
    here = node("MapStand", [hx, 0.1, hz], id=rid + "_here")
    # Two lines on one route: a dark band under a bright core, both on the floor.
    route = node("MapRoute", None, [comp("MapNavigation", {"lineRenderer": ref(rid + "_band"), "PathLineRenderer": ref(rid + "_core"),
                                                           "MiniMapOffset": 0.03, "PathDrawOffset": 0.05})], [
        node("Band", None, [comp("LineRenderer", {"startWidth": 0.32, "endWidth": 0.32, "startColor": [0.1, 0.02, 0.02, 0.7],
                                                  "endColor": [0.1, 0.02, 0.02, 0.7]})], id=rid + "_band"),
        node("Core", None, [comp("LineRenderer", {"startWidth": 0.09, "endWidth": 0.09, "startColor": [1, 0.75, 0.2, 0.9],
                                                  "endColor": [1, 0.3, 0.1, 0.9]})], id=rid + "_core")], id=rid + "_route")
    ctx.wall_map = obj
    return Built(obj, "Puzzles", node("FloorPlan", None, None, [board, here, route]))


def guide_canvas(ctx):
    """The HUD arrow a floor plan starts: it turns towards the exit and says how far it is."""
    if not getattr(ctx, "wall_map", None):
        return []
    outline = comp("Outline", {"effectColor": [0, 0, 0, 0.6], "effectDistance": [2, -2]})
    # On the right, below the pause and hint buttons, clear of the objective's own read-out.
    return [node("GuideCanvas", None, [rect([0, 0], [1920, 1080]), comp("Canvas", {"sortingOrder": 12})], [
        node("ExitArrow", None, [rect([800, 200], [200, 240]), comp("Intelligent2DArrow", {
            "targetDestination": ref("exit"), "arrow2D_Object": ref("guidePivot"), "arrowImage": ref("guidePivot"),
            "destinatonImage": ref("guideMarker"), "distanceText": ref("guideDistance")})], [
            node("Title", None, [rect([0, 110], [200, 36]), comp("Text", {"text": "Way out", "fontSize": 26,
                                                                          "color": [0.9, 0.88, 0.82, 1]}), dict(outline)]),
            # One element: a UI element turns about its own pivot, so the picture carries the point.
            node("Pivot", None, [rect([0, 10], [90, 90]), comp("Image", {"color": [1, 0.72, 0, 1], "sprite": "textures/arrow.png"}),
                                 dict(outline)], id="guidePivot"),
            node("Distance", None, [rect([0, -80], [200, 50]), comp("Text", {"text": "", "fontSize": 34}), dict(outline)],
                 id="guideDistance"),
            node("Marker", None, [rect([0, 10], [60, 60]), comp("Image", {"color": [1, 0.2, 0.1, 0.9], "sprite": "circle"})],
                 id="guideMarker")], id="guideArrow", active=False)])]

def k_bat(plan, obj, ctx):
    """Walking in startles a bat 7 m ahead: it rushes back past the player's face and is gone."""
    from kinds import Built, footprint
    x, z, w, dpt = footprint(plan, obj)
    dx, dz = _heading(plan, obj)
    bid = obj.id + "_bat"
    # The bat faces the way the player walks; flying backwards brings it at them.
    bat = node("Bat", [dx * 7, 0.45, dz * 7], [
        comp("ActiveSwitch"), comp("fly"), comp("disableafter", {"disableAfter": 1}),
        comp("AudioSource", {"clip": asset("data/audio/spider.json"), "playOnAwake": True, "spatialBlend": 1})], [
        node("Body", None, [comp("BillBoard"), mesh("quad", [0.5, 0.22, 1], material([0.03, 0.02, 0.02, 0.95], "fabric"), shadows=False)],
             [node("Eyes", [0, 0.03, -0.01], [mesh("quad", [0.12, 0.03, 1], material([1, 0.2, 0.1, 1], emission=[2, 0.3, 0.1, 1]),
                                                   shadows=False)])])],
        id=bid, active=False, rotation=[0, YAW[(dx, dz)], 0])
    trig = comp("GMTrigger", {"triggerOnce": True, "targetTag": "Player", "onTriggerEnter": [call(bid, "ActiveSwitch.SetActive", True)]})
    b = Built(obj, "Puzzles", node("BatRoost", [x, 1.25, z], [box_collider([w, 2.5, dpt], trigger=True), trig],
                                   [bat], id=obj.id))
    b.fire = trig["fields"]["onTriggerEnter"]
    return b


def k_fall(plan, obj, ctx):
    """Walking in shakes a ceiling panel loose ahead (a bang where it hangs); it crashes down and
    shatters into dust on the floor."""
    from kinds import Built, footprint
    x, z, w, dpt = footprint(plan, obj)
    dx, dz = _heading(plan, obj)
    pid = obj.id + "_panel"
    ahead = float(obj.p("ahead", "2.5"))
    # It drops the way `fly` drives it (backwards, turned to face up), bursts into dust where it
    # meets the floor and falls on out of sight below it until it is switched off; `fly` goes by
    # frames and the switch by seconds, so the time is long enough for a slow frame rate too.
    panel = node("CeilingPanel", [dx * ahead, 1.45, dz * ahead], [
        comp("ActiveSwitch"), comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
        # The box reaches below the panel: a frame's drop is 0.4 m, and the burst must start above the floor.
        box_collider([0.7, 0.7, 0.9], center=[0, 0, -0.42]),
        comp("fly"), comp("disableafter", {"disableAfter": 3}), comp("hitfx", {"explosion": asset(DUST)}),
        mesh("box", [0.7, 0.7, 0.06], material([0.72, 0.72, 0.68, 1], "tiles", [1, 1]))], id=pid, active=False, rotation=[-90, 0, 0])
    # The volume's own animation is the shudder of the loose panel's frame; its clip is the bang.
    volume = node("LoosePanel", [x, 1.25, z], [
        box_collider([w, 2.5, dpt], trigger=True),
        comp("Animation", {"clips": [{"name": "Shudder", "length": 0.4}], "clip": "Shudder", "playAutomatically": False}),
        comp("TriggerAnimSound", {"m_Sound": asset("data/audio/door.json")}),
        comp("GMTrigger", {"triggerOnce": True, "targetTag": "Player", "onTriggerEnter": [call(pid, "ActiveSwitch.SetActive", True)]})],
        [panel], id=obj.id)
    return Built(obj, "Puzzles", volume)


def k_spot(plan, obj, ctx):
    """A place on the floor another piece names (where a portal door leads), facing dir=."""
    from kinds import Built, footprint
    x, z, _, _ = footprint(plan, obj)
    return Built(obj, "Puzzles", node("Spot", [x, 1.0, z], id=obj.id, rotation=[0, YAW[_heading(plan, obj)], 0]))


def k_portal(plan, obj, ctx):
    """A door in a wall that shows another part of the level; walking in takes the player there,
    and the door behind is bricked up (kept so in a saved game). The place, to=LETTER, is a spot
    facing the way the player walks in, with room ahead for the view."""
    from kinds import Built, footprint, mounted
    to = obj.p("to")
    if not to or to not in plan.objects or plan.objects[to].kind != "spot":
        plan.err(obj.line, f"{obj.letter}: a portal names the spot it leads to, to=LETTER")
    dest = plan.objects[to].id
    x, z, yaw, d = mounted(plan, obj, inset=0.05)
    vx, vz, w, dpt = footprint(plan, obj)
    pid = obj.id
    view = node("PortalDoor", [x, 1.15, z], [mesh("quad", [1.3, 2.3, 1], material([1, 1, 1, 1]), shadows=False)], [
        node("Frame", [0, 0, 0.03], [mesh("box", [1.5, 2.5, 0.04], material([0.12, 0.1, 0.08, 1], "wood"), shadows=False)])],
        id=pid + "_view", rotation=[0, yaw, 0])
    bricks = node("BrickedUp", [x, 1.15, z], [mesh("box", [1.5, 2.5, 0.06], material([0.42, 0.36, 0.32, 1], "concrete", [1, 1]))],
                  id=pid + "_bricks", rotation=[0, yaw, 0], active=False)
    walk_in = node("PortalWay", [vx, 1.25, vz], [box_collider([w, 2.5, dpt], trigger=True), comp("PortalTeleporter", {
        "objectToDisable": ref(pid + "_view"), "objectToEnable": ref(pid + "_bricks"), "portalPos": ref(dest), "triggerOnce": True})],
        id=pid)
    # The far side's camera looks from the spot as the player would after walking in.
    cam = node("PortalCam", [vx, 1.6, vz], [comp("Camera", {"fieldOfView": 60}),
                                             comp("PortalCamera", {"portal": ref(dest), "otherPortal": ref(pid + "_view")})], id=pid + "_cam")
    texture = node("PortalTexture", None, [comp("PortalTextureSetup", {"cameraB": ref(pid + "_cam"), "portalMatB": ref(pid + "_view")})])
    return Built(obj, "Puzzles", node("PortalDoorway", None, None, [view, bricks, walk_in, cam, texture]))


def dust_template():
    """Made where the panel's box first meets the floor, half a metre or so above it; switched
    off in the template, so that it bursts where it is put."""
    return {"template": True, "objects": [{"name": "Dust", "active": False, "components": [
        {"class": "AudioSource", "fields": {"clip": {"asset": "data/audio/door.json"}, "playOnAwake": True, "spatialBlend": 1,
                                            "volume": 0.7}}], "children": [
        {"name": "Puff", "position": [0, -0.6, 0], "components": [
            {"class": "ParticleBurst", "fields": {"count": 90, "speed": 2.2, "lifetime": 1.6, "size": 0.12, "gravity": 2.5,
                                                  "color": [0.85, 0.82, 0.74, 0.9]}}]}]}]}

KINDS = {"map": k_map, "bat": k_bat, "fall": k_fall, "portal": k_portal, "spot": k_spot}


# --- the keypad by the keyboard ------------------------------------------------------------------
# Looking at a keypad's face turns the crosshair into a ring (the player's KeyPadRay); pressing "e"
# then shows the keyboard's keys for the panel beside it. The face is part of the keypad's use, so
# it answers only while the keypad is usable. It is a trigger volume just in front of the use's
# own box, where the ray meets it first, and it stops no one's view or way.
KEYPAD_FACE = "keypadFace"


def keypad_by_keyboard(use):
    use.setdefault("children", []).append(node("Face", [0, 0, -0.27], [
        box_collider([0.34, 0.47, 0.04], trigger=True), comp("CanvasInteract", {"keyPadCanvas": ref("keypadHint")})],
        id=KEYPAD_FACE, tag="KeyPad"))


def keypad_hint():
    return node("KeyPadHint", None, [rect([0, 0], [1920, 1080]), comp("Canvas", {"sortingOrder": 26}, enabled=False)], [
        node("Keys", None, [rect([0, -360], [900, 44]), comp("Text", {"text": "Keyboard: 0-9 type the code, Enter tries it, "
                                                                            "Backspace clears", "fontSize": 26,
                                                                    "color": [0.3, 1, 0.5, 1]})])], id="keypadHint")


def keypad_hint_off():
    return call(KEYPAD_FACE, "CanvasInteract.CanvasOff")
