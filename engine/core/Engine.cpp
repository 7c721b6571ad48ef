/*
 * Runs the frame loop over one world and one back end. Each step advances the clocks, takes in
 * input, runs the fixed steps, then the frame's hooks, and ends with drawing, audio, destruction
 * and scene loads. Quitting only sets a flag, which Run and RunFrames test between steps. The free
 * functions and static calls at the end go through Engine::Get(), which aborts when no engine
 * exists.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
extern TimeState* g_activeTime;
extern InputState* g_activeInput;
}  // namespace detail

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : backend_(std::move(backend)), options_(options) {
    if (g_engine) {
        std::fprintf(stderr, "engine: a second Engine was created while one is running\n");
        std::abort();
    }
    g_engine = this;
    // Both point at this engine's own members, so the destructor has to null them.
    detail::g_activeTime = &time_;
    detail::g_activeInput = &input_;
}

Engine::~Engine() {
    if (!quitHooksRun_) {
        quitHooksRun_ = true;
        world_.RunApplicationQuit();
    }
    // Comes before g_engine is nulled, so hooks run during teardown can still call Engine::Get().
    world_.DestroyAll();
    g_engine = nullptr;
    detail::g_activeTime = nullptr;
    detail::g_activeInput = nullptr;
}

Engine& Engine::Get() {
    if (!g_engine) {
        std::fprintf(stderr, "engine: no Engine is running\n");
        std::abort();
    }
    return *g_engine;
}

Engine* Engine::Current() { return g_engine; }

void Engine::Step(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    time_.unscaledDelta = unscaledDelta;
    // The cap applies before scaling: with maxDelta 0.1 and timeScale 0.5, a 0.3 s frame moves
    // gameTime by 0.05 but unscaledTime by 0.3.
    time_.delta = std::min(unscaledDelta, options_.maxDelta) * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    time_.realtime += unscaledDelta;
    time_.gameTime += time_.delta;
    time_.frameCount++;

    input_.BeginFrame();
    backend_->PumpInput(input_);
    platform_.Update(unscaledDelta);

    time_.fixedAccumulator += time_.delta;
    time_.inFixedStep = true;
    // With fixedDelta 0.02 and 0.05 gathered, two steps run and 0.01 carries over to the next
    // frame. At most 50 steps run per frame; time they don't use up also stays in the accumulator.
    for (int steps = 0; time_.fixedAccumulator >= time_.fixedDelta && steps < 50; ++steps) {
        world_.RunFixedUpdate();
        time_.fixedAccumulator -= time_.fixedDelta;
    }
    time_.inFixedStep = false;

    world_.RunPendingStarts();
    world_.RunUpdate();
    world_.RunRoutines();
    world_.RunDelayedCalls();
    world_.RunAnimation();
    world_.RunLateUpdate();
    backend_->Draw(world_);
    backend_->Audio().Update(unscaledDelta);
    world_.RunDestruction();
    SceneManager::ProcessLoads();
    if (backend_->CloseRequested()) Quit(0);
}

int Engine::Run() {
    double last = backend_->Now();
    while (!quit_) {
        double now = backend_->Now();
        // Subtracted as doubles and only then narrowed, so a large clock value doesn't round the
        // small difference away.
        Step(static_cast<float>(now - last));
        last = now;
    }
    // RunFrames leaves the quit hooks to the destructor; the flag keeps them to one run either
    // way.
    if (!quitHooksRun_) {
        quitHooksRun_ = true;
        world_.RunApplicationQuit();
    }
    return exitCode_;
}

void Engine::RunFrames(int frames, float delta) {
    for (int i = 0; i < frames && !quit_; ++i) Step(delta);
}

void Engine::Quit(int code) {
    quit_ = true;
    exitCode_ = code;
}

SceneObject* CreateObject(const std::string& name, Transform* parent) {
    return Engine::Get().world().Create(name, parent);
}
void Destroy(SceneObject* obj, float delay) { Engine::Get().world().Destroy(obj, delay); }
void KeepAcrossLoads(SceneObject* obj) { Engine::Get().world().KeepAcrossLoads(obj); }
SceneObject* FindObject(const std::string& name) { return Engine::Get().world().Find(name); }

void Application::Quit(int code) { Engine::Get().Quit(code); }
void Application::OpenURL(const std::string& url) {
    Log::Info("OpenURL " + url);
    Engine::Get().backend().OpenURL(url);
}
void Application::SetClipboardText(const std::string& text) { Engine::Get().backend().SetClipboardText(text); }

int Screen::width() { return Engine::Get().backend().ScreenWidth(); }
int Screen::height() { return Engine::Get().backend().ScreenHeight(); }
float Screen::dpi() { return Engine::Get().backend().ScreenDpi(); }

}  // namespace engine
