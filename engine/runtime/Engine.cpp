#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/render/TextMetrics.h"

namespace engine {

namespace detail {
extern TimeState* g_activeTime;
extern InputState* g_activeInput;
}  // namespace detail

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : Context(world_), backend_(std::move(backend)), options_(options) {
    detail::g_activeTime = &time_;
    detail::g_activeInput = &input_;
    // The back end's devices, looked up at each use: a test may swap one after the start.
    Provide<VideoDevice>([this] { return &backend_->Video(); });
    Provide<TextMetrics>([this] { return &backend_->Metrics(); });
    Provide<AudioDevice>([this] { return &backend_->Audio(); });
}

Engine::~Engine() {
    if (!quitHooksRun_) {
        quitHooksRun_ = true;
        world_.RunApplicationQuit();
    }
    world_.DestroyAll();
    ClearStates();
    detail::g_activeTime = nullptr;
    detail::g_activeInput = nullptr;
}

// Context is only ever made as the base of an Engine.
Engine& Engine::Get() { return static_cast<Engine&>(Context::Get()); }
Engine* Engine::Current() { return static_cast<Engine*>(Context::Current()); }

void Engine::Step(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    time_.unscaledDelta = unscaledDelta;
    time_.delta = std::min(unscaledDelta, options_.maxDelta) * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    time_.realtime += unscaledDelta;
    time_.gameTime += time_.delta;
    time_.frameCount++;

    input_.BeginFrame();
    backend_->InputEvents().PumpInput(input_);
    platform().Update(unscaledDelta);

    time_.fixedAccumulator += time_.delta;
    time_.inFixedStep = true;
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
    Engine::Get().backend().System().OpenURL(url);
}
void Application::SetClipboardText(const std::string& text) { Engine::Get().backend().System().SetClipboardText(text); }

}  // namespace engine
