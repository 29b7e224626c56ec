#pragma once
// Signal<Args...>: the one way engine-side events hold their listeners (ad SDK events, the ad
// service, event lists). Listeners run in the order they connected. A listener names the engine
// object that owns it; once that owner is destroyed the listener is skipped and dropped, so no
// event ever calls through a dangling address and no owner has to unhook itself before it goes.
//
// A raise calls the listeners connected when it began: one connected while it runs waits for the
// next raise, one disconnected while it runs still hears this raise (if its owner lives). A
// listener may connect, disconnect, raise again or even destroy the signal while it runs.
// Main thread only.
#include "nw/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nw {

template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;
    // A copy holds its own copies of the connected slots, with the same owners and ids (as a
    // copied list of calls holds the same calls); from then on the two change apart.
    Signal(const Signal& other) {
        if (!other.state_) return;
        state_ = std::make_shared<State>();
        state_->nextId = other.state_->nextId;
        for (const auto& e : other.state_->entries)
            if (Live(*e))
                state_->entries.push_back(
                    std::make_unique<Entry>(Entry{e->id, e->owner, e->owned, kConnected, e->slot}));
    }
    Signal& operator=(const Signal& other) {
        if (this != &other) *this = Signal(other);
        return *this;
    }

    // Connects a slot that runs while owner lives. Returns an id for Disconnect, or 0 (nothing
    // connected) when the owner is absent already.
    int Connect(Ref<Object> owner, Slot slot) {
        if (!owner || !slot) return 0;
        return Add(owner, std::move(slot));
    }
    // A slot without an owner stays until disconnected: for slots whose captures outlive the
    // signal (free functions, values owned by the signal's own holder, tests' locals).
    int Connect(Slot slot) {
        if (!slot) return 0;
        return Add(Ref<Object>(), std::move(slot));
    }

    void Disconnect(int id) {
        Drop([id](const Entry& e) { return e.id == id; });
    }
    // Every slot of one owner.
    void DisconnectAll(Ref<Object> owner) {
        if (!owner) return;
        const ObjectId oid = owner.Id();
        Drop([oid](const Entry& e) { return e.owned && e.owner.Id() == oid; });
    }
    void DisconnectAll() {
        Drop([](const Entry&) { return true; });
    }

    // Slots still connected whose owner lives.
    int Count() const {
        if (!state_) return 0;
        int n = 0;
        for (const auto& e : state_->entries) n += Live(*e);
        return n;
    }
    bool Empty() const { return Count() == 0; }
    // Whether a live owner has a slot here.
    bool Connected(Ref<Object> owner) const {
        if (!state_ || !owner) return false;
        for (const auto& e : state_->entries)
            if (Live(*e) && e->owned && e->owner.Id() == owner.Id()) return true;
        return false;
    }

    void Raise(Args... args) const {
        if (!state_) return;
        // Held for the whole raise: a slot may destroy the signal (release the ad that owns it).
        std::shared_ptr<State> s = state_;
        const uint64_t raise = ++s->raises;
        const size_t count = s->entries.size();
        RaiseScope scope(*s);
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *s->entries[i];  // entries keep their address while a raise runs
            if (e.droppedAt < raise) continue;
            if (e.owned && !e.owner) {
                e.droppedAt = 0;
                s->dirty = true;
                continue;
            }
            e.slot(args...);
        }
    }

private:
    static constexpr uint64_t kConnected = UINT64_MAX;

    struct Entry {
        int id = 0;
        Ref<Object> owner;
        bool owned = false;
        // The raise during which the slot was disconnected (0: before every raise). Raises that
        // began before that still call it.
        uint64_t droppedAt = kConnected;
        Slot slot;
    };
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;
        int nextId = 0;
        uint64_t raises = 0;
        int raising = 0;  // raises under way, nested ones included
        bool dirty = false;
    };
    struct RaiseScope {
        explicit RaiseScope(State& s) : s(s) { ++s.raising; }
        ~RaiseScope() {
            if (--s.raising == 0 && s.dirty) Prune(s);
        }
        State& s;
    };

    static bool Live(const Entry& e) { return e.droppedAt == kConnected && (!e.owned || e.owner); }

    static void Prune(State& s) {
        std::erase_if(s.entries, [](const auto& e) { return !Live(*e); });
        s.dirty = false;
    }

    int Add(Ref<Object> owner, Slot slot) {
        if (!state_) state_ = std::make_shared<State>();
        State& s = *state_;
        // Slots of owners that died since the last raise go before the list grows.
        if (s.raising == 0) Prune(s);
        auto e = std::make_unique<Entry>();
        e->id = ++s.nextId;
        e->owner = owner;
        e->owned = owner.Id().index != 0;
        e->slot = std::move(slot);
        s.entries.push_back(std::move(e));
        return s.nextId;
    }

    template <typename Pred>
    void Drop(Pred pred) {
        if (!state_) return;
        State& s = *state_;
        if (s.raising == 0) {
            std::erase_if(s.entries, [&](const auto& e) { return pred(*e); });
            return;
        }
        // Erased once the last raise ends; the raises under way still call it.
        for (auto& e : s.entries)
            if (e->droppedAt == kConnected && pred(*e)) {
                e->droppedAt = s.raises;
                s.dirty = true;
            }
    }

    std::shared_ptr<State> state_;
};

}  // namespace nw
