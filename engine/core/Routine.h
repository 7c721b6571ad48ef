// Routines: C++20 coroutines owned by a behaviour that wait across frames.
//
//   Routine Blink() { for (;;) { Flip(); co_await Wait(0.5f); } }
//   StartRoutine(Blink());
//
// The first step runs at once inside StartRoutine. Every co_await suspends until a later
// frame's routine phase in which its condition holds. A routine ends when its owner is
// destroyed or deactivated, or when its handle is stopped.
#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

class Behaviour;

// Shared between a running routine and the handles to it.
struct RoutineState {
    bool done = false;
    bool stopRequested = false;
    std::shared_ptr<RoutineState> awaiting;  // the routine this one is awaiting, if any
};

class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    // Stops the routine and the routines it is awaiting.
    void Stop() {
        for (RoutineState* s = state_.get(); s; s = s->awaiting.get()) s->stopRequested = true;
    }
    bool IsRunning() const { return state_ && !state_->done && !state_->stopRequested; }
    bool IsDone() const { return !state_ || state_->done; }
    explicit operator bool() const { return state_ != nullptr; }

  private:
    std::shared_ptr<RoutineState> state_;
};

class Routine {
  public:
    struct promise_type {
        std::function<bool()> ready;  // the condition the routine waits on; empty = run next phase
        std::exception_ptr exception;
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Behaviour* owner = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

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
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine starts it under the awaiting routine's owner and resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

  private:
    Handle h_;
};

// Base of the simple awaitables: a condition checked each routine phase.
struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().ready = std::move(condition); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (a time scale of 0 holds it).
ConditionAwaiter Wait(float seconds);
// Waits `seconds` of unscaled time.
ConditionAwaiter WaitRealtime(float seconds);
// Resumes in the next frame.
ConditionAwaiter NextFrame();
// Resumes in the first frame in which the predicate holds.
ConditionAwaiter Until(std::function<bool()> predicate);

// An operation that completes on another thread; awaiting it resumes on the main thread.
template <class T>
class Async {
  public:
    struct State {
        std::atomic<bool> done{false};
        std::optional<T> value;
    };
    Async() : state_(std::make_shared<State>()) {}
    // Called from any thread, once.
    void Complete(T value) const {
        state_->value = std::move(value);
        state_->done.store(true, std::memory_order_release);
    }
    bool IsDone() const { return state_->done.load(std::memory_order_acquire); }
    const T& Value() const { return *state_->value; }

    struct Awaiter {
        std::shared_ptr<State> s;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) {
            auto st = s;
            h.promise().ready = [st] { return st->done.load(std::memory_order_acquire); };
        }
        T await_resume() { return std::move(*s->value); }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

  private:
    std::shared_ptr<State> state_;
};

// Runs `work` on a worker thread; the result is awaited on the main thread.
template <class T>
Async<T> RunOnWorker(std::function<T()> work);

}  // namespace engine

#include <thread>

template <class T>
engine::Async<T> engine::RunOnWorker(std::function<T()> work) {
    Async<T> op;
    auto run = [op, work = std::move(work)] {
        // A worker must not take the process down; the waiting routine gets an empty result.
        CatchAndReport([&] { op.Complete(work()); },
                       [&](const char* what) {
                           Log::Error(std::string("worker routine: ") + what);
                           if constexpr (std::is_default_constructible_v<T>) op.Complete(T{});
                       });
    };
#ifdef __EMSCRIPTEN__
    // A browser page has no threads: the work is done at once, and the routine resumes as usual.
    run();
#else
    std::thread(std::move(run)).detach();
#endif
    return op;
}
