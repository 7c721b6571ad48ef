/*
 * Drives the game frame by frame and ties the world, the clock and the back end together. Step
 * advances the clock, pumps input, runs the world's phases in a fixed order, then draws, destroys
 * and loads scenes; Run and RunFrames only repeat it until the quit flag is set. The free
 * functions and Application forward to the current engine.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/render/TextMetrics.h"

namespace engine {

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : Context(world_), backend_(std::move(backend)), options_(options) {
    // The back end's devices, looked up at each use: a test may swap one after the start.
    Provide<VideoDevice>([this] { return &backend_->Video(); });
    Provide<TextMetrics>([this] { return &backend_->Metrics(); });
    Provide<AudioDevice>([this] { return &backend_->Audio(); });
}

Engine::~Engine() {
    // Run has already called the quit hooks when it returned normally; an engine driven by Step or
    // RunFrames gets them here. The flag keeps them from running twice.
    if (!quitHooksRun_) {
        quitHooksRun_ = true;
        world_.RunApplicationQuit();
    }
    // Objects go before the states, so code that runs during their teardown can still reach
    // per-engine state.
    world_.DestroyAll();
    ClearStates();
}

// Context is only ever made as the base of an Engine.
Engine& Engine::Get() {
    return static_cast<Engine&>(Context::Get());
}
Engine* Engine::Current() {
    return static_cast<Engine*>(Context::Current());
}

void Engine::Step(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    TimeState& clock = time();
    InputState& in = input();
    clock.unscaledDelta = unscaledDelta;
    // The cap applies to scaled time only: with the defaults and a timeScale of 1, a 2 s stall
    // moves gameTime by 1/3 s but unscaledTime by the full 2 s.
    clock.delta = std::min(unscaledDelta, options_.maxDelta) * clock.timeScale;
    clock.unscaledTime += unscaledDelta;
    clock.realtime += unscaledDelta;
    clock.gameTime += clock.delta;
    clock.frameCount++;

    in.BeginFrame();
    backend_->InputEvents().PumpInput(in);
    platform().Update(unscaledDelta);

    clock.fixedAccumulator += clock.delta;
    clock.inFixedStep = true;
    // Runs whole steps and carries the remainder over: with a fixedDelta of 0.02, an accumulated
    // 0.05 runs two steps and leaves 0.01. At most 50 steps run per frame; what is left waits for
    // the next one.
    for (int steps = 0; clock.fixedAccumulator >= clock.fixedDelta && steps < 50; ++steps) {
        world_.RunFixedUpdate();
        clock.fixedAccumulator -= clock.fixedDelta;
    }
    clock.inFixedStep = false;

    world_.RunPendingStarts();
    world_.RunUpdate();
    world_.RunRoutines();
    world_.RunDelayedCalls();
    world_.RunAnimation();
    world_.RunLateUpdate();
    backend_->Video().Draw(world_);
    backend_->Audio().Update(unscaledDelta);
    world_.RunDestruction();
    SceneManager::ProcessLoads();
    if (backend_->Video().CloseRequested()) Quit(0);
}

int Engine::Run() {
    double last = backend_->System().Now();
    while (!quit_) {
        double now = backend_->System().Now();
        Step(static_cast<float>(now - last));
        last = now;
    }
    if (!quitHooksRun_) {
        quitHooksRun_ = true;
        world_.RunApplicationQuit();
    }
    return exitCode_;
}

void Engine::RunFrames(int frames, float delta) {
    for (int i = 0; i < frames && !quit_; ++i) Step(delta);
}

// Only records the request: the current frame runs to its end, and the loops check the flag before
// starting another. A later call replaces the exit code.
void Engine::Quit(int code) {
    quit_ = true;
    exitCode_ = code;
}

SceneObject* CreateObject(const std::string& name, Transform* parent) {
    return Engine::Get().world().Create(name, parent);
}
void Destroy(SceneObject* obj, float delay) {
    Engine::Get().world().Destroy(obj, delay);
}
void KeepAcrossLoads(SceneObject* obj) {
    Engine::Get().world().KeepAcrossLoads(obj);
}
SceneObject* FindObject(const std::string& name) {
    return Engine::Get().world().Find(name);
}

void Application::Quit(int code) {
    Engine::Get().Quit(code);
}
void Application::OpenURL(const std::string& url) {
    Log::Info("OpenURL " + url);
    Engine::Get().backend().System().OpenURL(url);
}
void Application::SetClipboardText(const std::string& text) {
    Engine::Get().backend().System().SetClipboardText(text);
}

}  // namespace engine
