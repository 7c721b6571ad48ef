/*
 * Runs delayed jobs one at a time, in order of due time. With threads, After adds to a list under
 * the mutex and wakes Loop, which picks the earliest job, sleeps until it is due and runs it
 * unlocked. Under Emscripten each job becomes a browser timer instead, and a shared flag tells it
 * whether the Worker still exists.
 */
#include "engine/platform/Worker.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

Worker::Worker() {}

// Timers already set still fire; each holds its own share of the flag, finds it false and skips
// its job.
Worker::~Worker() {
    *alive_ = false;
}

void Worker::After(double delaySeconds, std::function<void()> job) {
    struct Due {
        std::shared_ptr<bool> alive;
        std::function<void()> fn;
    };
    auto* due = new Due{alive_, std::move(job)};
    // The browser's timers fire in order of due time, equal times in submission order.
    emscripten_async_call(
        [](void* p) {
            // Takes ownership back from the raw pointer, so the Due is freed whether or not the
            // job runs.
            std::unique_ptr<Due> d(static_cast<Due*>(p));
            if (*d->alive) RunLogged("worker job", d->fn);
        },
        due, static_cast<int>(std::max(0.0, delaySeconds) * 1000.0));
}

#else

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so Loop cannot miss it between testing stop_ and starting to wait.
        stop_ = true;
    }
    wake_.notify_all();
    // Waits for a job already running to finish.
    thread_.join();
}

void Worker::After(double delaySeconds, std::function<void()> job) {
    auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({Clock::now() + delay, nextOrder_++, std::move(job)});
    }
    wake_.notify_all();
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_) return;
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Earliest due first; equal times in submission order.
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (const Clock::time_point due = next->due; due > Clock::now()) {
            // A copy: the job list may grow (and move) while this thread waits.
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> fn = std::move(next->fn);
        jobs_.erase(next);
        // Unlocked so that the job can call After itself. The entry is moved out and erased first,
        // because `next` may be invalid once others can change the list.
        lock.unlock();
        RunLogged("worker job", fn);
        lock.lock();
    }
}

#endif

}  // namespace engine
