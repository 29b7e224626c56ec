"""Save points: a tape recorder on a wall. Using it saves the game (the whole level as it stands),
so a player who is caught, or leaves, continues from there with Continue on the menu."""
from pieces import asset, call, comp, material, mesh, node, usable


def k_savepoint(plan, obj, ctx):
    # Imported here: kinds imports this module for its table.
    from kinds import Built, mounted
    x, z, yaw, _ = mounted(plan, obj, inset=0.08)
    rid = obj.id
    use = usable("Use", "Save the game on the tape recorder", [call(rid, "SavePoint.Save")], [0.5, 0.5, 0.4], [0, 0, -0.1])
    recorder = node("SavePoint", [x, 1.3, z], [
        comp("SavePoint", {"onSaved": [call(rid, "AudioSource.Play")]}),
        comp("AudioSource", {"clip": asset("data/audio/beep.json"), "playOnAwake": False, "spatialBlend": 1}),
        mesh("box", [0.34, 0.12, 0.16], material([0.12, 0.11, 0.1, 1], "metal"))],
        [node("Reel", [0, 0.07, -0.02], [mesh("box", [0.22, 0.02, 0.1], material([0.3, 0.05, 0.04, 1],
                                                                               emission=[0.5, 0.04, 0.02, 1]), shadows=False)]),
         use], id=rid, rotation=[0, yaw, 0])
    return Built(obj, "Props", recorder)


def played_once(obj, enter):
    """A scare is kept as played in a saved game: a continued level does not play it again."""
    enter.append(call(obj.id, "ObjectStateManager.HasPlayed"))
    return [comp("ObjectStateManager")]

