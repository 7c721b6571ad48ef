// One background thread that runs jobs at or after a due time, for the desktop stand-ins of
// outside services (an ad that takes a while to load, a push service that answers later).
// The destructor stops the thread; jobs not yet due are dropped. A browser page has no threads:
// there the jobs run on the main thread from the browser's timers, in the same order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Worker {
  public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `job` on the worker thread once `delaySeconds` of wall-clock time have passed.
    void After(double delaySeconds, std::function<void()> job);

  private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        unsigned long long order;
        std::function<void()> fn;
    };
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    unsigned long long nextOrder_ = 0;
    bool stop_ = false;
#ifdef __EMSCRIPTEN__
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
#else
    std::thread thread_;
#endif
};

}  // namespace engine
