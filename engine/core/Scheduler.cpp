/*
 * Runs coroutines across frames and calls functions after a delay. Start resumes a routine at
 * once; a wait inside it ends in Park, which queues it in waiting_, and ResumeRoutines continues
 * those whose condition holds. Invoke stores a call that FireInvokes makes once it is due.
 * BeginFrame sets the times both compare against, so it comes first in a frame. Table entries are
 * reused: Free and CancelInvoke raise an entry's generation, which makes older handles to it
 * stale, and index 0 stands for none.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Engine.h"
#include "nw/Log.h"
#include "nw/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace nw {

// Reaches the bookkeeping stored in the component itself: the head of its routine list and two
// counts, of which the invoke count spares CancelInvokes a scan.
struct ComponentAccess {
    static uint32_t& routines(Component* c) { return c->routineCount_; }
    static uint32_t& firstRoutine(Component* c) { return c->firstRoutine_; }
    static uint32_t& invokes(Component* c) { return c->invokeCount_; }
};

namespace {
// The exception's type, readable where the standard ones are concerned.
std::string DescribeException(const std::exception& e) {
    // Derived types are tested before their bases: out_of_range and invalid_argument are both
    // logic_errors and would otherwise be reported as such.
    if (dynamic_cast<const std::out_of_range*>(&e)) return "std::out_of_range";
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "std::invalid_argument";
    if (dynamic_cast<const std::logic_error*>(&e)) return "std::logic_error";
    if (dynamic_cast<const std::runtime_error*>(&e)) return "std::runtime_error";
    return "exception";
}
}  // namespace

namespace detail {
void ParkRoutine(RoutineSlot* slot, std::coroutine_handle<> current, WaitKind kind, double seconds,
                 std::function<bool()> until) {
    Engine::Current().scheduler().Park(slot, current, kind, seconds, std::move(until));
}
}  // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // A nested routine has ended, so the one awaiting it becomes the frame to resume;
        // returning its handle continues it directly.
        if (p.slot) p.slot->current = p.continuation;
        return p.continuation;
    }
    if (p.slot) Engine::Current().scheduler().Finished(p.slot);
    // Resumes nothing, so control returns to the resume() call in Scheduler::Resume, which then
    // frees the slot.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Name the routine's component and the exception, so the log says where and what.
    std::string what = "an unknown exception";
    try {
        // Rethrows the exception being handled, to catch it again by type; one not derived from
        // std::exception keeps the default text.
        throw;
    } catch (const std::exception& e) {
        what = fmt::format("{}: {}", DescribeException(e), e.what());
    } catch (...) {
    }
    Component* owner = slot ? slot->owner : nullptr;
    if (owner && owner->sceneObject())
        Log::Error("A routine of {} on {} ended with an exception ({})", owner->GetClass().name,
                   owner->sceneObject()->Path(), what);
    else if (owner)
        Log::Error("A routine of {} ended with an exception ({})", owner->GetClass().name, what);
    else
        Log::Error("A routine ended with an exception ({})", what);
}

Scheduler::Scheduler() {
    slots_.emplace_back();  // index 0 means "no routine"
    invokes_.emplace_back();
}

Scheduler::~Scheduler() { DestroyAll(); }

void Scheduler::DestroyAll() {
    for (auto& s : slots_) {
        if (s.used && !s.running && s.root) {
            s.root.destroy();
            s.root = {};
            s.used = false;
        }
    }
    waiting_.clear();
    liveRoutines_ = 0;
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    // An empty routine takes no slot and yields the handle with no routine behind it.
    if (!h) return {};
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        slots_.back().index = index;
    }
    detail::RoutineSlot& s = slots_[index];
    s.used = true;
    s.stopRequested = false;
    s.owner = owner;
    s.root = h;
    s.current = h;
    s.wait = detail::WaitKind::None;
    // The promise keeps the slot's address, so slots_ must not move its elements when it grows.
    h.promise().slot = &s;
    ++liveRoutines_;
    if (owner) {
        ++ComponentAccess::routines(owner);
        // Link at the head of the owner's list, so StopAll visits only its own routines.
        uint32_t& head = ComponentAccess::firstRoutine(owner);
        s.ownerPrev = 0;
        s.ownerNext = head;
        if (head) slots_[head].ownerPrev = index;
        head = index;
    }
    // Made before Resume, because a routine that ends in its first run is freed there and raises
    // the generation. The caller then holds a stale handle, which Stop ignores.
    RoutineHandle handle{index, s.generation};
    Resume(index);  // runs to its first wait, as a started routine does
    return handle;
}

void Scheduler::Resume(uint32_t index) {
    detail::RoutineSlot& s = slots_[index];
    s.wait = detail::WaitKind::None;
    s.running = true;
    s.current.resume();
    // Cleared before Free, which would otherwise only set stopRequested again and leave the frame
    // alive.
    s.running = false;
    // The routine may have finished, or been stopped from inside itself.
    if (s.used && (s.stopRequested || s.root.done())) Free(index);
}

void Scheduler::Park(detail::RoutineSlot* slot, std::coroutine_handle<> current, detail::WaitKind kind,
                     double seconds, std::function<bool()> until) {
    // The waiting frame may be that of a nested routine; root still names the outermost one, which
    // Free destroys.
    slot->current = current;
    slot->wait = kind;
    slot->parkedFrame = frame_;
    slot->until = std::move(until);
    if (kind == detail::WaitKind::Scaled) slot->wakeAt = scaledNow_ + seconds;
    if (kind == detail::WaitKind::Real) slot->wakeAt = realNow_ + seconds;
    // Stopping a routine does not search this queue; its entry stays until ResumeRoutines sees
    // that the generation no longer matches.
    waiting_.emplace_back(slot->index, slot->generation);
}

void Scheduler::Finished(detail::RoutineSlot* slot) {
    // Reached from the routine's final suspend: the frame is freed after resume returns.
    slot->stopRequested = true;
}

void Scheduler::Free(uint32_t index) {
    detail::RoutineSlot& s = slots_[index];
    if (!s.used) return;
    // Destroying a coroutine that is not suspended is undefined behaviour, so Resume calls Free
    // again afterwards.
    if (s.running) {
        s.stopRequested = true;  // destroyed once it suspends
        return;
    }
    if (s.root) s.root.destroy();
    s.root = {};
    s.current = {};
    s.until = {};
    s.used = false;
    s.wait = detail::WaitKind::None;
    // Makes outstanding handles and queued entries for this slot stale before the slot is reused.
    ++s.generation;
    if (s.owner) {
        --ComponentAccess::routines(s.owner);
        // Without a predecessor this slot is the head of the owner's list, so the head moves on to
        // the next one.
        if (s.ownerPrev) slots_[s.ownerPrev].ownerNext = s.ownerNext;
        else ComponentAccess::firstRoutine(s.owner) = s.ownerNext;
        if (s.ownerNext) slots_[s.ownerNext].ownerPrev = s.ownerPrev;
        s.ownerPrev = s.ownerNext = 0;
    }
    s.owner = nullptr;
    --liveRoutines_;
    freeSlots_.push_back(index);
}

void Scheduler::Stop(RoutineHandle handle) {
    if (handle.index == 0 || handle.index >= slots_.size()) return;
    // A handle to an ended routine must not stop the one that now has its slot.
    if (slots_[handle.index].generation != handle.generation) return;
    Free(handle.index);
}

void Scheduler::StopAll(Component* owner) {
    // Walk the owner's own list; a running routine only marks itself and stays linked until it
    // suspends, so read the next link first.
    for (uint32_t i = ComponentAccess::firstRoutine(owner); i != 0;) {
        // Free zeroes the links of a slot it releases, so reading this afterwards would end the
        // walk early.
        uint32_t next = slots_[i].ownerNext;
        Free(i);
        i = next;
    }
}

void Scheduler::BeginFrame(double scaledTime, double realTime, int frame) {
    scaledNow_ = scaledTime;
    realNow_ = realTime;
    frame_ = frame;
}

void Scheduler::ResumeRoutines() {
    // Routines parked while this pass runs wait for a later frame.
    // The lists take the spare buffers (a nested call would find them empty and allocate).
    std::vector<std::pair<uint32_t, uint32_t>> pass = std::move(sparePass_);
    pass.clear();
    // Leaves waiting_ empty, so that Park can append to it during the loop without disturbing the
    // list being walked.
    pass.swap(waiting_);
    std::vector<std::pair<uint32_t, uint32_t>> still = std::move(spareStill_);
    still.clear();
    still.reserve(pass.size());
    for (auto [index, generation] : pass) {
        detail::RoutineSlot& s = slots_[index];
        if (!s.used || s.generation != generation || s.wait == detail::WaitKind::None) continue;  // stopped
        bool ready = false;
        switch (s.wait) {
            // Parked in frame 10, it continues in frame 11, even if a pass still runs in frame 10.
            case detail::WaitKind::NextFrame: ready = s.parkedFrame < frame_; break;
            // The margin absorbs rounding in summed frame times: a wait of 0.5 from 2.0 wakes at
            // 2.5, and a clock at 2.4999999999 counts as there.
            case detail::WaitKind::Scaled: ready = scaledNow_ >= s.wakeAt - 1e-9; break;
            case detail::WaitKind::Real: ready = realNow_ >= s.wakeAt - 1e-9; break;
            case detail::WaitKind::Until: ready = s.parkedFrame < frame_ && s.until(); break;
            case detail::WaitKind::None: break;
        }
        if (ready) Resume(index);
        else still.emplace_back(index, generation);
    }
    // Keep park order: the ones still waiting first, then those parked during this pass.
    still.insert(still.end(), waiting_.begin(), waiting_.end());
    // If A, B and C waited and B ran and parked again, the queue is now A, C, B.
    waiting_.swap(still);
    pass.clear();
    still.clear();
    sparePass_ = std::move(pass);
    spareStill_ = std::move(still);
}

InvokeHandle Scheduler::Invoke(Component* owner, std::function<void()> fn, std::string name, double delay,
                               double repeat) {
    uint32_t index;
    if (!freeInvokes_.empty()) {
        index = freeInvokes_.back();
        freeInvokes_.pop_back();
    } else {
        index = static_cast<uint32_t>(invokes_.size());
        invokes_.emplace_back();
    }
    Invocation& inv = invokes_[index];
    inv.used = true;
    inv.owner = owner;
    inv.fn = std::move(fn);
    inv.name = std::move(name);
    // A negative delay counts as zero. Even then the call waits for a FireInvokes pass, and one
    // made from inside a pass waits for the next.
    inv.fireAt = scaledNow_ + std::max(0.0, delay);
    inv.repeat = repeat;
    // Unique to each call, it breaks ties between equal due times and tells FireInvokes when an
    // entry has been reused.
    inv.order = ++invokeOrder_;
    if (owner) ++ComponentAccess::invokes(owner);
    return {index, inv.generation};
}

void Scheduler::CancelInvoke(Component* owner, InvokeHandle handle) {
    if (handle.index == 0 || handle.index >= invokes_.size()) return;
    Invocation& inv = invokes_[handle.index];
    // A handle works only with the owner the call was made for, so one component cannot cancel
    // another's.
    if (!inv.used || inv.generation != handle.generation || inv.owner != owner) return;
    inv.used = false;
    inv.fn = {};
    ++inv.generation;
    if (owner) --ComponentAccess::invokes(owner);
    freeInvokes_.push_back(handle.index);
}

void Scheduler::CancelInvokes(Component* owner, const std::string* name) {
    // A null owner has no count and takes the full scan, which matches calls made without an
    // owner.
    if (owner && ComponentAccess::invokes(owner) == 0) return;
    for (uint32_t i = 1; i < invokes_.size(); ++i) {
        Invocation& inv = invokes_[i];
        if (inv.used && inv.owner == owner && (!name || inv.name == *name))
            CancelInvoke(owner, {i, inv.generation});
    }
}

// A single call is released before its function runs, so from inside that function it no longer
// counts; a repeating one does.
bool Scheduler::IsInvoking(const Component* owner, const std::string* name) const {
    for (uint32_t i = 1; i < invokes_.size(); ++i) {
        const Invocation& inv = invokes_[i];
        if (inv.used && inv.owner == owner && (!name || inv.name == *name)) return true;
    }
    return false;
}

void Scheduler::FireInvokes() {
    const double scaledTime = scaledNow_;
    // Due calls fire in the order of their due time, then of when they were made.
    std::vector<std::pair<std::pair<double, uint64_t>, uint32_t>> due;
    // Collected first and fired afterwards, since the calls may add or cancel entries.
    for (uint32_t i = 1; i < invokes_.size(); ++i)
        if (invokes_[i].used && invokes_[i].fireAt <= scaledTime + 1e-9)
            due.push_back({{invokes_[i].fireAt, invokes_[i].order}, i});
    std::sort(due.begin(), due.end());
    for (auto& [key, i] : due) {
        Invocation& inv = invokes_[i];
        // An earlier call may also have cancelled this entry and filled it with a new one, which
        // has another order number.
        if (!inv.used || inv.order != key.second) continue;  // cancelled by an earlier call
        InvokeHandle handle{i, inv.generation};
        auto fn = inv.fn;  // the call may cancel itself
        // A negative repeat means once. Otherwise the next time counts from the due time, not from
        // now, so lateness does not add up: due at 1.0 with repeat 0.5 and fired at 1.7, it is
        // next due at 1.5 and fires again in the following pass. A repeat of 0 becomes 0.0001.
        if (inv.repeat < 0) CancelInvoke(inv.owner, handle);
        else inv.fireAt += std::max(inv.repeat, 1e-4);
        // Last, because the function may call Invoke and grow invokes_, after which inv may
        // dangle.
        if (fn) fn();
    }
}

}  // namespace nw
