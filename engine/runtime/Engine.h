// The engine object: owns the world, the clock, input and the back end, keeps every module's
// state (scenes, resources, cameras...) through its Context, and runs the frame. One engine
// runs at a time; tests make a fresh one per case.
//
// Frame order: input -> tasks other threads handed to the main thread -> physics steps
// (accumulator) -> pending Starts -> Update -> routines that are due -> delayed calls ->
// animators and animations -> LateUpdate -> draw -> end-of-frame destruction -> a requested
// scene load.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Calendar.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Backend.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PlatformServices.h"

namespace engine {

struct EngineOptions {
    // Largest frame time fed to the physics accumulator, so a stall does not cascade.
    float maxDelta = 1.0f / 3.0f;
};

class Engine : public Context {
  public:
    explicit Engine(std::unique_ptr<Backend> backend, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; Get() aborts with a message when there is none.
    static Engine& Get();
    static Engine* Current();

    World& world() { return world_; }
    Backend& backend() { return *backend_; }
    // This engine's input state, which the back end feeds at the start of each frame.
    InputState& input() { return State<InputState>(); }
    // Today's date and the time of day; "today" can be set (tests, --today).
    Calendar& calendar() { return State<Calendar>(); }
    // Outside services: the Java bridge, analytics, the ad network, push, and the queue that
    // brings other threads' results to the main thread (run every frame after the input).
    PlatformServices& platform() { return State<PlatformServices>(); }
    java::Bridge& java() { return platform().java; }
    Analytics& analytics() { return *platform().analytics; }
    ads::AdNetwork& ads() { return *platform().ads; }
    push::PushService& push() { return *platform().push; }
    MainThreadQueue& mainThread() { return platform().mainThread; }

    // One frame of `unscaledDelta` seconds.
    void Step(float unscaledDelta);
    // Runs frames on the back end's clock until Quit() or the window closes; returns the exit code.
    int Run();
    // Runs exactly `frames` frames of `delta` seconds each (headless runs, tests).
    void RunFrames(int frames, float delta = 1.0f / 60.0f);
    void Quit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

  private:
    std::unique_ptr<Backend> backend_;
    EngineOptions options_;
    World world_;  // declared last: destroyed first, while the services above still exist
    bool quit_ = false;
    bool quitHooksRun_ = false;
    int exitCode_ = 0;
};

// Conveniences for game code.
SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
void Destroy(SceneObject* obj, float delay = 0);
inline void Destroy(Component* c, float delay = 0) {
    if (c) Destroy(&c->sceneObject(), delay);
}
void KeepAcrossLoads(SceneObject* obj);
SceneObject* FindObject(const std::string& name);

class Application {
  public:
    static void Quit(int exitCode = 0);
    static void OpenURL(const std::string& url);
    static void SetClipboardText(const std::string& text);
};

}  // namespace engine
