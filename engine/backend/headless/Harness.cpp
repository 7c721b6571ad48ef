/*
 * Drives an Engine through a HeadlessBackend one frame at a time, with time and input supplied by
 * the caller. Construction settles the data folder and then starts the engine; a restart repeats
 * only the second part. Input helpers queue an event on the back end and then step, so the frame
 * they run sees it, and drags and clicks are built from them.
 */
#include "engine/backend/headless/Harness.h"

#include <random>

#include "engine/core/AppIdentity.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StorageFailures.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / (TheAppIdentity().name + "-test-" + std::to_string(rd()) + std::to_string(rd()));
        // False means the folder already exists, so another random name is tried; other failures
        // throw.
        if (std::filesystem::create_directory(p)) return p;
    }
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = !options_.keepDataDir;
    } else {
        dataDir_ = options_.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    Start();
}

void Harness::Start() {
    Paths::SetDataFolderOverride(dataDir_);
    StorageFailures::Reset();
    Prefs::Load();
    Random::InitState(options_.randomSeed);
    auto backend = std::make_unique<HeadlessBackend>(options_.width, options_.height);
    backend_ = backend.get();
    engine_ = std::make_unique<Engine>(std::move(backend));
}

void Harness::Restart() {
    // The old engine goes before Start runs; assigning over it there would build the new one while
    // the old still lived.
    engine_.reset();
    backend_ = nullptr;
    Start();
}

Harness::~Harness() {
    // Ends while the folder override still holds and before the folder is deleted, so anything
    // teardown writes lands there.
    engine_.reset();
    Paths::SetDataFolderOverride({});
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::Step(float dt) {
    backend_->AdvanceClock(dt);
    engine_->Step(dt);
}

void Harness::Steps(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

void Harness::RunFor(float seconds, float dt) {
    // The slack keeps rounding from adding a frame: if four 0.25 s steps summed to 0.9999999,
    // RunFor(1, 0.25) would otherwise take a fifth.
    double end = Time::UnscaledTime() + seconds - 1e-6;
    while (Time::UnscaledTime() < end) Step(dt);
}

bool Harness::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    double end = Time::UnscaledTime() + maxSeconds;
    // Tested before the first step and again after the last, so a condition already true costs no
    // frame and one met just as time runs out still counts.
    while (!pred()) {
        if (Time::UnscaledTime() >= end) return false;
        Step(dt);
    }
    return true;
}

void Harness::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    Step();  // the load happens at the end of this frame
    Step();  // the new scene's first frame (its Starts)
}

void Harness::PointerDown(Vector2 s) {
    backend_->QueueEvent([s](InputState& in) { in.PressPointer(s, false); });
    Step();
}
void Harness::PointerMove(Vector2 s) {
    backend_->QueueEvent([s](InputState& in) { in.MovePointer(s); });
    Step();
}
void Harness::PointerUp(Vector2 s) {
    backend_->QueueEvent([s](InputState& in) { in.ReleasePointer(s); });
    Step();
}
void Harness::PointerUp() {
    PointerUp(engine_->input().pointerPosition);
}

void Harness::Drag(Vector2 from, Vector2 to, int steps) {
    PointerDown(from);
    // Starts at 1 because the press was already at `from`: 0 to 60 in 6 steps moves to 10, 20 and
    // on to 60.
    for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
    PointerUp(to);
}

void Harness::Click(Vector2 s) {
    PointerDown(s);
    PointerUp(s);
}

Vector2 Harness::WorldToScreen(Vector3 w) const {
    if (worldToScreen_) return worldToScreen_(w);
    // Through whichever camera is main when the test converts.
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(w).xy();
    return {w.x, w.y};
}

void Harness::DragWorld(Vector3 from, Vector3 to, int steps) {
    // Both ends are converted before the first frame, so a camera moving during the drag does not
    // alter it; DragWorldPath converts each point just before its frame.
    Drag(WorldToScreen(from), WorldToScreen(to), steps);
}

void Harness::DragWorldPath(const std::vector<Vector3>& pts, int framesPerSegment) {
    if (pts.empty()) return;
    PointerDown(WorldToScreen(pts[0]));
    for (size_t i = 1; i < pts.size(); ++i)
        for (int k = 1; k <= framesPerSegment; ++k)
            PointerMove(WorldToScreen(
                Vector3::LerpUnclamped(pts[i - 1], pts[i], static_cast<float>(k) / framesPerSegment)));
    PointerUp(WorldToScreen(pts.back()));
}

void Harness::PressKey(Key k) {
    backend_->QueueEvent([k](InputState& in) { in.PressKey(k); });
    Step();
    // Only queued: the next step delivers it, ahead of any later press, so two calls in a row give
    // two separate presses.
    backend_->QueueEvent([k](InputState& in) { in.ReleaseKey(k); });
}

void Harness::HoldKey(Key k) {
    backend_->QueueEvent([k](InputState& in) { in.PressKey(k); });
    Step();
}

void Harness::ReleaseKey(Key k) {
    backend_->QueueEvent([k](InputState& in) { in.ReleaseKey(k); });
    Step();
}

void Harness::PressPad(PadButton b) {
    backend_->QueueEvent([b](InputState& in) { in.PressPad(b); });
    Step();
    backend_->QueueEvent([b](InputState& in) { in.ReleasePad(b); });
}

void Harness::TypeText(const std::string& utf8) {
    backend_->QueueEvent([utf8](InputState& in) { in.TypeText(utf8); });
    Step();
}

}  // namespace engine
