// Work handed to the main thread from other threads (an ad network's worker, a push
// service's check). The engine runs what is queued once per frame, before the behaviours'
// Update, so handlers see the world in a settled state.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    MainThreadQueue();
    // Any thread. A function posted while the queue runs waits for the next frame.
    void Post(std::function<void()> fn);
    // Main thread: runs everything posted so far, in posting order. An exception of one
    // function is logged and the others still run.
    void RunPending();
    bool empty() const;

    // A handle that stays valid after the queue is gone; posting through it then does nothing.
    class Poster {
      public:
        void Post(std::function<void()> fn) const;

      private:
        friend class MainThreadQueue;
        struct Shared;
        std::shared_ptr<Shared> shared_;
    };
    Poster poster() const;
    ~MainThreadQueue();

  private:
    std::shared_ptr<Poster::Shared> shared_;
};

}  // namespace engine
