/*
 * Collects functions from other threads and runs them in RunPending. The queue and its posters
 * hold one Shared block through a shared_ptr, which lets a poster outlive the queue; the block's
 * mutex guards both the list and the closed flag.
 */
#include "engine/platform/MainThread.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

struct MainThreadQueue::Poster::Shared {
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
    bool closed = false;
};

MainThreadQueue::MainThreadQueue() : shared_(std::make_shared<Poster::Shared>()) {}

MainThreadQueue::~MainThreadQueue() {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    shared_->pending.clear();
}

void MainThreadQueue::Post(std::function<void()> fn) {
    poster().Post(std::move(fn));
}

void MainThreadQueue::Poster::Post(std::function<void()> fn) const {
    // A default-made Poster has no shared block.
    if (!shared_ || !fn) return;
    std::lock_guard lock(shared_->mutex);
    if (!shared_->closed) shared_->pending.push_back(std::move(fn));
}

MainThreadQueue::Poster MainThreadQueue::poster() const {
    Poster p;
    p.shared_ = shared_;
    return p;
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap, so a running function can post again without deadlock;
        // its post lands in the emptied list.
        std::lock_guard lock(shared_->mutex);
        batch.swap(shared_->pending);
    }
    for (auto& fn : batch) {
        RunLogged("main-thread task", fn);
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pending.empty();
}

}  // namespace engine
