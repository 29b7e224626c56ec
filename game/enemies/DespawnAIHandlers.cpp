/*
 * Holds the handlers in a list that is not modified once published, behind an atomic shared
 * pointer. Add and Remove copy the current list, change the copy and try to swap it in, while
 * readers work on whichever list they loaded.
 */
#include "enemies/DespawnAIHandlers.h"

#include <algorithm>

DespawnAIHandlers::HandlerId DespawnAIHandlers::Add(DespawnAI handler) {
    // Relaxed order is enough because the counter only has to give distinct numbers; the list swap
    // publishes the entry.
    const HandlerId id = nextId_.fetch_add(1, std::memory_order_relaxed);
    std::shared_ptr<const List> seen = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto grown = std::make_shared<List>(*seen);
        // Copied rather than moved, since a failed swap needs the handler again.
        grown->push_back({id, handler});
        // A failed swap reloads `seen`, so the next pass builds on the newest list.
        next = std::move(grown);
    } while (!list_.compare_exchange_weak(seen, next));
    return id;
}

bool DespawnAIHandlers::Remove(HandlerId id) {
    std::shared_ptr<const List> seen = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto it = std::find_if(seen->begin(), seen->end(), [id](const Entry& e) { return e.id == id; });
        // Also reached on a retry when another thread has removed the same id meanwhile.
        if (it == seen->end()) return false;
        auto shrunk = std::make_shared<List>();
        shrunk->reserve(seen->size() - 1);
        for (const Entry& e : *seen)
            if (e.id != id) shrunk->push_back(e);
        next = std::move(shrunk);
    } while (!list_.compare_exchange_weak(seen, next));
    return true;
}

bool DespawnAIHandlers::HasHandlers() const { return !list_.load()->empty(); }

int DespawnAIHandlers::Count() const { return static_cast<int>(list_.load()->size()); }

void DespawnAIHandlers::Raise(EnemyType eType, nw::Ref<nw::SceneObject> enemyObject) const {
    // The snapshot keeps its handlers alive even if they are removed while running.
    std::shared_ptr<const List> snapshot = list_.load();
    // A handler added during the raise waits for the next one, and one removed during it may still
    // be called.
    for (const Entry& e : *snapshot) e.handler(eType, enemyObject);
}
