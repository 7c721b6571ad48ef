// Scenes registered by name and build index. A load takes effect at the end of the frame:
// every object not kept across loads is destroyed, then the new scene's builder runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// Progress of an asynchronous load. Progress rises toward 0.9 and stays there until
// activation is allowed; the switch then happens at the end of that frame. Loads activate
// in the order they were asked for, and a switch to any other scene first drops the loads
// still held back (they never build). `co_await op` in a routine resumes once it is done.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

    struct Awaiter {
        std::shared_ptr<AsyncOperation> op;
        bool await_ready() const noexcept { return !op || op->isDone(); }
        void await_suspend(Routine::Handle h) {
            auto o = op;
            h.promise().ready = [o] { return o->isDone(); };
        }
        void await_resume() const noexcept {}
    };

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

inline AsyncOperation::Awaiter operator co_await(std::shared_ptr<AsyncOperation> op) {
    return {std::move(op)};
}

class SceneManager {
  public:
    using Builder = std::function<void()>;

    // Build indices follow registration order, from 0.
    static void Register(const std::string& name, Builder builder);
    // Unknown names and indices are logged as errors and change nothing.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::string ActiveSceneName();
    static int ActiveSceneBuildIndex();
    static int SceneCount();
    static bool Exists(const std::string& name);

    // ---- engine side ----
    struct Entry {
        std::string name;
        Builder builder;
    };
    struct State {
        std::vector<Entry> scenes;
        int active = -1;
        int pending = -1;  // a synchronous load requested this frame
        struct AsyncLoad {
            int index;
            std::shared_ptr<AsyncOperation> op;
        };
        std::vector<AsyncLoad> async;
    };
    // Called by the engine at the end of every frame.
    static void ProcessLoads();
    // Builds a scene now (the engine's first scene, tests).
    static void Activate(int index);
};

}  // namespace engine
