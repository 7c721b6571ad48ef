// A headless engine for tests and tools: a temporary data folder, registered scenes,
// frames stepped with a chosen frame time, the pointer driven in screen or world
// coordinates, keys pressed, and the log captured.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {

class Harness {
  public:
    struct Options {
        int width = 1080;
        int height = 1920;
        // Empty: a fresh temporary folder, removed with the harness.
        std::filesystem::path dataDir;
        // Keep a temporary data folder after the harness ends (for restart tests pass dataDir instead).
        bool keepDataDir = false;
        unsigned randomSeed = 1;
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    HeadlessBackend& backend() { return *backend_; }
    LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Steps one frame (or n) of `dt` seconds, advancing the back end's clock alike.
    void Step(float dt = 1.0f / 60.0f);
    void Steps(int n, float dt = 1.0f / 60.0f);
    // Steps frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);
    // Steps until the predicate holds; false when `maxSeconds` ran out first.
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds = 30, float dt = 1.0f / 60.0f);

    // A restart: the engine ends (its objects and all its state go) and a new one starts on
    // the same data folder, as the next run of the program would. Scenes are registered again
    // by the caller; backend() is the new engine's.
    void Restart();

    // Loads a registered scene now and runs the frame that starts it.
    void LoadScene(const std::string& name);

    // ---- pointer, in screen pixels (origin bottom-left) ----
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void PointerUp();
    // Press at `from`, move in `steps` frames to `to`, release there; one frame per event.
    void Drag(Vector2 from, Vector2 to, int steps = 6);
    void Click(Vector2 screen);

    // ---- pointer, in world coordinates through the converter (the main camera once set) ----
    void SetWorldToScreen(std::function<Vector2(Vector3)> f) { worldToScreen_ = std::move(f); }
    Vector2 WorldToScreen(Vector3 world) const;
    void DragWorld(Vector3 from, Vector3 to, int steps = 6);
    void DragWorldPath(const std::vector<Vector3>& points, int framesPerSegment = 3);

    // ---- keys ----
    void PressKey(Key k);  // down this frame, released the next
    void HoldKey(Key k);   // down this frame and held until ReleaseKey
    void ReleaseKey(Key k);
    // ---- game controller ----
    void PressPad(PadButton b);  // down this frame, released the next
    void TypeText(const std::string& utf8);

  private:
    void Start();

    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    LogCapture log_;
    HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::function<Vector2(Vector3)> worldToScreen_;
};

}  // namespace engine
