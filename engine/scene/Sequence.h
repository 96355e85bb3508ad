// Timed sequences as C++20 coroutines. A component starts one with startSequence(); it runs at once
// up to its first wait and then resumes in the frame loop's sequence phase:
//
//   ws::Sequence Loading() {
//       co_await ws::nextFrame();
//       co_await ws::waitSeconds(3);     // scaled time: stops while the time scale is 0
//       co_await ws::waitRealSeconds(1); // real time
//       co_await ws::endOfFrame();
//       co_await ws::nextPhysicsStep();
//       co_await op;                     // an AsyncOperation (scene load), until it is done
//   }
//
// A sequence stops when its object is destroyed or deactivated.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace ws {

class AsyncOperation;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, PhysicsStep, Operation, Sequence };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;                       // duration requested (scaled or real)
    double until = 0;                         // filled in by the scheduler
    long long frame = 0;                      // frame in which the wait began
    std::shared_ptr<AsyncOperation> op;       // for Operation
    void* nested = nullptr;                   // coroutine handle address for Sequence
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_h(h) {}
    Sequence(Sequence&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); m_h = std::exchange(o.m_h, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return bool(m_h); }
    bool done() const { return !m_h || m_h.done(); }
    Handle handle() const { return m_h; }
    /// Gives up ownership (the scheduler takes it).
    Handle release() { return std::exchange(m_h, {}); }
    void reset() {
        if (m_h) m_h.destroy();
        m_h = {};
    }

    /// Awaiting a sequence runs it nested; the outer one resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(Handle outer) noexcept {
        outer.promise().wait = WaitState{};
        outer.promise().wait.kind = WaitKind::Sequence;
        outer.promise().wait.nested = m_h.address();
    }
    void await_resume() const noexcept {}

private:
    Handle m_h;
};

/// A wait of one kind; the scheduler reads it from the promise when the coroutine suspends.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = state; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitState{WaitKind::NextFrame}}; }
/// Waits `s` seconds of scaled time.
inline WaitAwaiter waitSeconds(double s) { WaitState w{WaitKind::ScaledSeconds}; w.seconds = s; return {w}; }
/// Waits `s` seconds of real time, whatever the time scale.
inline WaitAwaiter waitRealSeconds(double s) { WaitState w{WaitKind::RealSeconds}; w.seconds = s; return {w}; }
inline WaitAwaiter endOfFrame() { return {WaitState{WaitKind::EndOfFrame}}; }
inline WaitAwaiter nextPhysicsStep() { return {WaitState{WaitKind::PhysicsStep}}; }
/// Waits until the operation is done.
WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> op);

}  // namespace ws
