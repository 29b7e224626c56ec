#pragma once
// Creates copies of a template at random spawn points, one after another with a delay before each.
#include "nw/Asset.h"
#include "nw/Component.h"
#include "nw/Routine.h"
#include "nw/Transform.h"

#include <vector>

class Spawner : public nw::Component {
    NW_COMPONENT(Spawner, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Spawner>& b);

    nw::Ref<nw::Template> templateToSpawn;
    int amountToSpawn = 0;
    float delayBetweenSpawns = 0;
    bool spawnOnAwake = false;
    std::vector<nw::Ref<nw::Transform>> spawnPoints;

    // Starts its own spawning routine; several may run at once.
    void SpawnObjects(nw::Ref<nw::Template> templateToCopy, int amount, float delay);

    void Start() override;

private:
    nw::Routine SpawnRoutine(nw::Ref<nw::Template> templateToCopy, int amount, float delay);
};
