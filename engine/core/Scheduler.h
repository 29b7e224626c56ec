#pragma once
// Resumes routines and fires delayed calls. Routines wait for the next frame, for scaled or real
// seconds, or for a condition; each belongs to a component and ends with its object.
#include "nw/Component.h"
#include "nw/Routine.h"

#include <coroutine>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace nw {

namespace detail {
struct RoutineSlot {
    uint32_t index = 0;
    uint32_t generation = 1;
    bool used = false;
    bool running = false;
    bool stopRequested = false;
    Component* owner = nullptr;
    uint32_t ownerPrev = 0, ownerNext = 0;  // the owner's routines, linked through their slots
    std::coroutine_handle<> root;     // owns the coroutine frame
    std::coroutine_handle<> current;  // innermost routine to resume
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int parkedFrame = 0;
    std::function<bool()> until;
};
}  // namespace detail

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    size_t RoutineCount() const { return liveRoutines_; }

    InvokeHandle Invoke(Component* owner, std::function<void()> fn, std::string name, double delay, double repeat);
    void CancelInvoke(Component* owner, InvokeHandle handle);
    void CancelInvokes(Component* owner, const std::string* name);  // all when name is null
    bool IsInvoking(const Component* owner, const std::string* name) const;

    // Called by the frame loop: at the start of a frame, then after the frame steps.
    void BeginFrame(double scaledTime, double realTime, int frame);
    void ResumeRoutines();
    void FireInvokes();

    void Park(detail::RoutineSlot* slot, std::coroutine_handle<> current, detail::WaitKind kind, double seconds,
              std::function<bool()> until);
    void Finished(detail::RoutineSlot* slot);
    void DestroyAll();

private:
    void Resume(uint32_t index);
    void Free(uint32_t index);

    std::deque<detail::RoutineSlot> slots_;  // stable addresses: promises point here; slot 0 unused
    std::vector<uint32_t> freeSlots_;
    std::vector<std::pair<uint32_t, uint32_t>> waiting_;  // (slot, generation) in park order
    // Buffers ResumeRoutines swaps with waiting_ and keeps for the next frame, so a steady frame
    // allocates nothing.
    std::vector<std::pair<uint32_t, uint32_t>> sparePass_, spareStill_;
    size_t liveRoutines_ = 0;
    double scaledNow_ = 0, realNow_ = 0;
    int frame_ = 0;

    struct Invocation {
        uint32_t generation = 1;
        bool used = false;
        Component* owner = nullptr;
        std::function<void()> fn;
        std::string name;
        double fireAt = 0;
        double repeat = -1;  // < 0: once
        uint64_t order = 0;
    };
    std::vector<Invocation> invokes_;
    std::vector<uint32_t> freeInvokes_;
    uint64_t invokeOrder_ = 0;
};

}  // namespace nw
