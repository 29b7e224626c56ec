/*
 * Spawns copies of a template over time in a routine, started by Start when spawnOnAwake is set or
 * by a call to SpawnObjects. Each routine holds its own template, amount and delay, but reads
 * spawnPoints afresh for every copy.
 */
#include "enemies/Spawner.h"

#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/Random.h"

void Spawner::Bind(nw::ClassBuilder<Spawner>& b) {
    b.Field("templateToSpawn", &Spawner::templateToSpawn)
        .Field("amountToSpawn", &Spawner::amountToSpawn)
        .Field("delayBetweenSpawns", &Spawner::delayBetweenSpawns)
        .Field("spawnOnAwake", &Spawner::spawnOnAwake)
        .Field("spawnPoints", &Spawner::spawnPoints);
}
NW_REGISTER(Spawner)

void Spawner::Start() {
    if (spawnOnAwake) SpawnObjects(templateToSpawn, amountToSpawn, delayBetweenSpawns);
}

void Spawner::SpawnObjects(nw::Ref<nw::Template> templateToCopy, int amount, float delay) {
    StartRoutine(SpawnRoutine(templateToCopy, amount, delay));
}

nw::Routine Spawner::SpawnRoutine(nw::Ref<nw::Template> templateToCopy, int amount, float delay) {
    for (int i = 0; i < amount; ++i) {
        // The wait comes before the first copy too: amount 3 with delay 2 gives copies after about
        // 2, 4 and 6 seconds.
        co_await nw::Seconds{delay};
        // Tested after each wait because the template or the list may have changed meanwhile; a
        // failure ends the whole run, not just this copy.
        if (!templateToCopy || spawnPoints.empty()) {
            nw::Log::Error("Spawner {}: {}", sceneObject()->Path(),
                           spawnPoints.empty() ? "spawnPoints is empty" : "no template to spawn");
            co_return;
        }
        const nw::Ref<nw::Transform>& point = spawnPoints[nw::Random::Range(0, static_cast<int>(spawnPoints.size()))];
        nw::SceneObject* copy = nw::Objects::Instantiate(*templateToCopy);
        if (copy) {
            // With an empty entry in spawnPoints the copy stays where Instantiate put it.
            if (point) copy->transform().SetPosition(point->position());
            copy->transform().SetRotation(nw::Quaternion::Identity());
        }
    }
}
