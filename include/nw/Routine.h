#pragma once
// Routines: C++20 coroutines that a component starts and the frame loop resumes, once per frame or
// after a wait. They read like the game's steps:
//
//   Routine Door::Creak() {
//       co_await Seconds{0.5f};       // scaled time: stands still while the game is paused
//       co_await RealSeconds{0.1f};   // real time: runs on under time scale 0
//       co_await NextFrame{};
//       co_await OtherRoutine();      // runs another routine to its end
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace nw {

namespace detail {
struct RoutineSlot;
enum class WaitKind : uint8_t { None, NextFrame, Scaled, Real, Until };
void ParkRoutine(RoutineSlot* slot, std::coroutine_handle<> current, WaitKind kind, double seconds,
                 std::function<bool()> until);
}  // namespace detail

struct RoutineHandle {
    uint32_t index = 0, generation = 0;
    explicit operator bool() const { return index != 0; }
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineSlot* slot = nullptr;      // the started routine this one runs inside
        std::coroutine_handle<> continuation;     // the routine awaiting this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() { return std::exchange(h_, {}); }

    // co_await on a routine runs it inside the caller's and resumes the caller when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        h_.promise().slot = caller.promise().slot;
        h_.promise().continuation = caller;
        return h_;
    }
    void await_resume() noexcept {}

private:
    Handle h_;
};

// Awaitables. Each parks the running routine with the frame loop.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::ParkRoutine(h.promise().slot, h, detail::WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// Scaled seconds: stands still while the time scale is 0.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::ParkRoutine(h.promise().slot, h, detail::WaitKind::Scaled, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Real seconds: unaffected by the time scale.
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::ParkRoutine(h.promise().slot, h, detail::WaitKind::Real, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Checked once per frame until it holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        detail::ParkRoutine(h.promise().slot, h, detail::WaitKind::Until, 0, condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace nw
