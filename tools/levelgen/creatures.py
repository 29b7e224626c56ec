"""The levels' small creatures and characters: wandering spiders round the altars of the spider
and the rat (a spawner that brings them in, a pack the player's arrival wakes, each despawned out
of range, a checker at the nest), and the police officer who hands over a key."""
from pieces import asset, box_collider, call, comp, material, mesh, node, ref, usable

SPIDER_TEMPLATE = "data/creatures/spider.json"
BLACK = [0.06, 0.05, 0.05, 1]
LEGS = [(side * 0.11, 0.05, dz, side * 35 + dz * 80) for side in (-1, 1) for dz in (-0.09, -0.03, 0.03, 0.09)]


def spider_body():
    parts = [node("Abdomen", [0, 0.08, -0.07], [mesh("sphere", [0.16, 0.12, 0.2], material(BLACK, "fabric"))]),
             node("Head", [0, 0.07, 0.07], [mesh("sphere", [0.09, 0.08, 0.09], material(BLACK))]),
             node("Eyes", [0, 0.09, 0.115], [mesh("box", [0.05, 0.015, 0.01], material([0.2, 0, 0, 1], emission=[0.9, 0.05, 0.02, 1]),
                                                  shadows=False)])]
    for k, (x, y, z, yaw) in enumerate(LEGS):
        parts.append(node(f"Leg{k}", [x, y, z], [mesh("box", [0.2, 0.015, 0.015], material(BLACK))], rotation=[0, yaw, -25 if x < 0 else 25]))
    return node("Body", None, None, parts)


def spider(name, position, id, dead_id, active=True, roams=False):
    """A spider that wanders round where it is (or, roaming, runs from one point of the floor to the
    next), skitters as it goes, is despawned once the player is 18 m away, and dies under the
    player's foot (its dead version takes its place)."""
    kill = [call(id, "Spider.KillSpider")]
    walk = (comp("RandomPointOnNavMesh", {"range": 5, "maximumTriesToFindPoint": 5, "destinationReachedTreshold": 0.4}) if roams
            else comp("WanderingAI", {"wanderRadius": 3, "wanderTimer": 2.5}))
    return node(name, position, [
        comp("NavMeshAgent", {"speed": 1.4, "angularSpeed": 540, "acceleration": 6, "stoppingDistance": 0.2, "radius": 0.2, "height": 0.3}),
        walk,
        comp("DespawnAIIfOutOfRange", {"enemyType": 0, "despawnDistance": 18}),
        comp("Spider", {"spiderDead": ref(dead_id)}),
        comp("AudioSource", {"clip": asset("data/audio/spider.json"), "loop": True, "playOnAwake": True, "spatialBlend": 1, "volume": 0.7}),
        box_collider([0.35, 0.3, 0.35], trigger=True, center=[0, 0.15, 0]),
        comp("GMTrigger", {"triggerOnce": True, "targetTag": "Player", "onTriggerEnter": kill})],
        [spider_body()], id=id, active=active, tag="Enemy")


def dead_spider(name, position, id):
    return node(name, position, [comp("AudioSource", {"clip": asset("data/audio/footstep.json"), "playOnAwake": True, "spatialBlend": 1})],
                [node("Splat", [0, 0.01, 0], [mesh("cylinder", [0.3, 0.005, 0.3], material([0.12, 0.1, 0.02, 1]), shadows=False)])],
                id=id, active=False)


def spider_template():
    """What the nests' spawners copy: a template has one root, so the live spider and its dead
    version stand side by side under it."""
    return {"template": True, "objects": [node("SpiderPair", None, None, [spider("Spider", [0, 0, 0], "spider", "spiderDead"),
                                                                          dead_spider("DeadSpider", [0, 0, 0], "spiderDead")])]}


def nest(prefix, points):
    """Round an altar: local points in front of it. A spawner brings two spiders in, one after the
    other; a pack of two waits for the player to come near and goes when the player leaves; a
    checker notes a creature at the nest; a roamer runs about the room."""
    spawn_ids = [f"{prefix}_spawn{k}" for k in range(len(points))]
    pack, dead, pack_ids = [], [], []
    for k, (x, z) in enumerate(points):
        pid, did = f"{prefix}_spider{k}", f"{prefix}_dead{k}"
        pack.append(spider(f"Spider{k}", [x, 0.05, z], pid, did, active=False))
        dead.append(dead_spider(f"DeadSpider{k}", [x, 0.05, z], did))
        pack_ids.append(pid)
    spawns = [node(f"SpawnPoint{k}", [x, 0.05, z], id=spawn_ids[k]) for k, (x, z) in enumerate(points)]
    # One more runs about the room from the start: the first the player sees of the nest.
    pack.append(spider("Roamer", [0, 0.05, -1.2], f"{prefix}_roamer", f"{prefix}_roamerDead", roams=True))
    dead.append(dead_spider("DeadRoamer", [0, 0.05, -1.2], f"{prefix}_roamerDead"))
    return node("Nest", None, [
        comp("Spawner", {"templateToSpawn": asset(SPIDER_TEMPLATE), "amountToSpawn": 2, "delayBetweenSpawns": 6,
                         "spawnOnAwake": True, "spawnPoints": [ref(s) for s in spawn_ids]})],
        spawns + pack + dead + [
            # Both volumes lie flat on the floor: the player's feet reach them, sight lines and
            # the view ray over the floor do not.
            node("Wake", [0, 0.15, -1.6], [box_collider([5, 0.3, 4], trigger=True),
                                           comp("ActivateCreater", {"AllCreaterTo_Enable": [ref(p) for p in pack_ids], "NO_ofCreaterEnable": 2})]),
            node("Checker", [0, 0.2, -1.4], [box_collider([2.4, 0.4, 1.2], trigger=True), comp("Checker")])])


POLICE_BLUE = [0.08, 0.1, 0.22, 1]


def police_officer(name, id, position, yaw, prompt, gated, done):
    """A police officer against the wall, his radio on, who hands over the key when asked."""
    key = node("Key", [0.32, 1.1, 0.25], [mesh("box", [0.05, 0.02, 0.14], material([0.85, 0.7, 0.25, 1], "metal", emission=[0.2, 0.15, 0.02, 1]))],
               id=id + "_key", active=False)
    figure = node("Figure", None, None, [
        node("Legs", [0, 0.45, 0], [mesh("capsule", [0.34, 0.9, 0.26], material(POLICE_BLUE, "fabric"))]),
        node("Coat", [0, 1.2, 0], [mesh("capsule", [0.52, 0.7, 0.32], material(POLICE_BLUE, "fabric"))]),
        node("Badge", [0.12, 1.38, 0.165], [mesh("box", [0.06, 0.07, 0.01], material([0.8, 0.7, 0.3, 1], emission=[0.3, 0.25, 0.05, 1]))]),
        node("Radio", [-0.2, 1.45, 0.14], [mesh("box", [0.07, 0.12, 0.05], material([0.05, 0.05, 0.05, 1]))],
             [node("Lamp", [0, 0.07, 0], [mesh("sphere", [0.02, 0.02, 0.02], material([0.3, 0, 0, 1], emission=[1.2, 0.05, 0.02, 1]), shadows=False)])]),
        node("Head", [0, 1.72, 0], [mesh("sphere", [0.24, 0.27, 0.24], material([0.85, 0.7, 0.6, 1], "skin"))]),
        node("Cap", [0, 1.86, 0], [mesh("cylinder", [0.26, 0.09, 0.26], material(POLICE_BLUE))]),
        node("Peak", [0, 1.82, 0.12], [mesh("box", [0.22, 0.015, 0.1], material([0.02, 0.02, 0.03, 1]))]),
        key])
    give = [call(id, "Police.GiveKey"), call(id, "NPC.DamageTaken")]
    use = usable("Use", prompt, give, [0.8, 1.9, 0.6], [0, 1.0, -0.45], once=True, gated=gated, id=id + "_use")
    officer = node(name, position, [
        comp("Animator", {"controller": asset("data/anim/police.json")}),
        comp("Police", {"librabyKey": ref(id + "_key")}),
        comp("NPC", {"attackType": 2, "waitBeforeNextAttack": 1}),
        comp("AudioSource", {"clip": asset("data/audio/radio.json"), "loop": True, "playOnAwake": True, "spatialBlend": 1, "volume": 0.5}),
        box_collider([0.6, 1.9, 0.4], center=[0, 0.95, 0])], [figure, use], id=id, rotation=[0, yaw, 0])
    return officer, use["components"][1]["fields"]["onInteract"], use["id"]
