/*
 * Builds object trees from prefab factories and keeps a per-engine table of prefabs by name.
 * Cloning a template runs its prefab's factory again, so changes made to the template since it was
 * built are not carried over, apart from its name and active flag.
 */
#include "engine/scene/Prefab.h"

#include <unordered_map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The prefabs Resources knows by name, one table per engine.
struct ResourceTable {
    std::unordered_map<std::string, std::shared_ptr<Prefab>> byName;
};
std::unordered_map<std::string, std::shared_ptr<Prefab>>& Table() {
    return Context::Get().State<ResourceTable>().byName;
}
}  // namespace

std::shared_ptr<Prefab> Prefab::Make(std::string name, Factory factory) {
    // The constructor is private, which rules out make_shared. A shared_ptr must own every prefab,
    // since Instantiate calls shared_from_this.
    return std::shared_ptr<Prefab>(new Prefab(std::move(name), std::move(factory)));
}

SceneObject* Prefab::Instantiate(Transform* parent) const {
    World& w = Context::Get().world();
    World::BuildScope scope(w);
    SceneObject* root = factory_ ? factory_(parent) : nullptr;
    if (!root) {
        Log::Error("prefab '" + name_ + "' built nothing");
        return nullptr;
    }
    // Covers a factory that ignored the parent it was given.
    if (parent && root->transform().parent() != parent) root->transform().SetParent(parent, false);
    if (root->name().empty()) root->SetName(name_);
    root->SetPrefab(shared_from_this());
    return root;
}

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return prefab.Instantiate(parent);
}

SceneObject* Instantiate(const SceneObject* templateObject, Transform* parent) {
    if (!templateObject) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    const Prefab* p = templateObject->prefab();
    if (!p) {
        Log::Error("Instantiate: '" + templateObject->name() + "' was not made from a prefab");
        return nullptr;
    }
    // Hold the hooks until the clone has the template's active flag.
    World::BuildScope scope(Context::Get().world());
    SceneObject* o = p->Instantiate(parent);
    if (o) {
        o->SetName(templateObject->name());
        o->SetActive(templateObject->activeSelf());
    }
    return o;
}

void Resources::Register(std::shared_ptr<Prefab> prefab) {
    // Registering a name again replaces the earlier prefab. std::move is only a cast here, so
    // name() is still read from a live pointer before the assignment moves it.
    Table()[prefab->name()] = std::move(prefab);
}

// Null for an unknown name. The raw pointer keeps nothing alive: after Clear or a replacement it
// may dangle, so a caller that holds on to the prefab needs GetShared.
const Prefab* Resources::Get(const std::string& name) {
    auto& r = Table();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

std::shared_ptr<const Prefab> Resources::GetShared(const std::string& name) {
    auto& r = Table();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void Resources::Clear() {
    Table().clear();
}

}  // namespace engine
