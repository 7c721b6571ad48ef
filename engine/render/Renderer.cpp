/*
 * Keeps two process-wide lists: the sorting layer names, whose positions give the layer order, and
 * the living renderers. Constructors append to the registry and destructors erase from it without
 * disturbing the rest, which is what keeps it in creation order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct LayerTable {
    std::vector<std::string> names{"Default"};
    std::set<std::string> warned;
};
// Built on first call, so it is ready even for code running during static initialisation.
LayerTable& Table() {
    static LayerTable t;
    return t;
}
std::atomic<uint64_t> nextRendererIndex{0};
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}
}  // namespace

void SortingLayers::Define(std::vector<std::string> backToFront) {
    // A "Default" the caller placed elsewhere stays there, so its index need not be 0.
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    Table().names = std::move(backToFront);
    // Names still undefined under the new list get logged again.
    Table().warned.clear();
}

const std::vector<std::string>& SortingLayers::names() {
    return Table().names;
}

int SortingLayers::IndexOf(const std::string& name) {
    auto& t = Table();
    auto it = std::find(t.names.begin(), t.names.end(), name);
    if (it != t.names.end()) return static_cast<int>(it - t.names.begin());
    if (t.warned.insert(name).second)
        Log::Warning("Sorting layer \"" + name + "\" is not defined; drawing it in \"Default\"");
    return static_cast<int>(std::find(t.names.begin(), t.names.end(), "Default") - t.names.begin());
}

void SortingLayers::Reset() {
    Define({});
}

Renderer::Renderer() : creationIndex_(nextRendererIndex++) {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    // Usually the newest renderers go first (a board rebuilt, a scene unloaded), so search
    // from the back.
    auto& r = Registry();
    auto it = std::find(r.rbegin(), r.rend(), this);
    // A reverse iterator's base is one element further on, hence the extra step: for B in A, B, C,
    // it.base() is C and next(it).base() is B.
    if (it != r.rend()) r.erase(std::next(it).base());
}

const std::vector<Renderer*>& Renderer::all() {
    return Registry();
}

}  // namespace engine

namespace engine {

// All four corners are needed because under rotation any of them can become an extreme.
Bounds LocalRectToWorldBounds(const Transform& t, Vector2 lo, Vector2 hi) {
    const Vector3 corners[4] = {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({hi.x, lo.y, 0}),
                                t.TransformPoint({lo.x, hi.y, 0}), t.TransformPoint({hi.x, hi.y, 0})};
    return Bounds::Around(std::begin(corners), std::end(corners));
}

}  // namespace engine
