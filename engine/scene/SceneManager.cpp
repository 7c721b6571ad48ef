#include "engine/scene/SceneManager.h"

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
SceneManager::State& S() {
    return Context::Get().State<SceneManager::State>();
}

int IndexOf(const std::string& name) {
    auto& s = S();
    for (size_t i = 0; i < s.scenes.size(); ++i)
        if (s.scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

// How far an asynchronous load gets per frame before it waits for activation.
constexpr float kAsyncStep = 0.3f;
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    auto& s = S();
    int i = IndexOf(name);
    if (i >= 0)
        s.scenes[i].builder = std::move(builder);
    else
        s.scenes.push_back({name, std::move(builder)});
}

void SceneManager::LoadScene(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("LoadScene: no scene named '" + name + "' is registered");
        return;
    }
    S().pending = i;
}

void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= SceneCount()) {
        Log::Error("LoadScene: no scene has build index " + std::to_string(index));
        return;
    }
    S().pending = index;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("LoadSceneAsync: no scene named '" + name + "' is registered");
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    S().async.push_back({i, op});
    return op;
}

std::string SceneManager::ActiveSceneName() {
    auto& s = S();
    return s.active >= 0 ? s.scenes[s.active].name : std::string();
}

int SceneManager::ActiveSceneBuildIndex() {
    return S().active;
}
int SceneManager::SceneCount() {
    return static_cast<int>(S().scenes.size());
}
bool SceneManager::Exists(const std::string& name) {
    return IndexOf(name) >= 0;
}

void SceneManager::Activate(int index) {
    auto& e = Context::Get();
    auto& s = S();
    if (World::InHook()) {
        // Inside a hook the world is walking its lists; the switch happens at the end of
        // the frame, like LoadScene.
        s.pending = index;
        return;
    }
    // A load still held back belongs to the scene being left; it never builds now.
    s.async.clear();
    e.world().DestroySceneObjects();
    s.active = index;
    Builder b = s.scenes[index].builder;  // the builder may register scenes
    World::BuildScope scope(e.world());
    try {
        if (b) b();
    } catch (const std::exception& ex) {
        Log::Error("building scene '" + s.scenes[index].name + "' failed: " + ex.what());
    }
}

void SceneManager::ProcessLoads() {
    auto& s = S();
    int target = s.pending;
    s.pending = -1;
    std::shared_ptr<AsyncOperation> activated;
    for (auto& a : s.async)
        if (a.op->progress_ < 0.9f) a.op->progress_ = std::min(0.9f, a.op->progress_ + kAsyncStep);
    // Loads activate in the order they were asked for: a held first load holds the later ones.
    if (target < 0 && !s.async.empty() && s.async.front().op->progress_ >= 0.9f &&
        s.async.front().op->allowSceneActivation) {
        target = s.async.front().index;
        activated = s.async.front().op;
        s.async.erase(s.async.begin());
    }
    if (target < 0) return;
    Activate(target);
    if (activated) {
        activated->progress_ = 1;
        activated->done_ = true;
    }
}

}  // namespace engine
