#pragma once
// The handler list behind DespawnAIIfOutOfRange's static despawn event. Handlers may be added and
// removed from any thread: each change builds a new list and swaps it in with compare-and-swap,
// so a raise always runs one whole list, never a half-changed one.
#include "enemies/EnemyType.h"
#include "nw/Ref.h"
#include "nw/SceneObject.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What a despawn handler receives: the creature's kind and its object.
using DespawnAI = std::function<void(EnemyType eType, nw::Ref<nw::SceneObject> enemyObject)>;

class DespawnAIHandlers {
public:
    using HandlerId = std::uint64_t;

    // Returns the id that removes this handler again.
    HandlerId Add(DespawnAI handler);
    // False when no handler has that id (removed already, or never added).
    bool Remove(HandlerId id);
    bool HasHandlers() const;
    int Count() const;
    // Runs every handler of the list as it stands now, in the order added.
    void Raise(EnemyType eType, nw::Ref<nw::SceneObject> enemyObject) const;

private:
    struct Entry {
        HandlerId id;
        DespawnAI handler;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<HandlerId> nextId_{1};
};
