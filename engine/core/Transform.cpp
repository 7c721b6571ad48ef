/*
 * Stores local values and derives world ones on demand by walking the parent_ chain, so moving a
 * parent needs no update of its children and the cost of a read grows with depth. parent_ and the
 * parent's children_ mirror each other; the methods that relink or reorder them also bump the
 * world's tree version, on which cached hook lists depend.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Each level scales, then rotates, then translates. With a parent at x 10 and scale 2, a child at
// x 1 maps its origin to 1, then to 10 + 2 * 1 = 12.
Vector3 Transform::TransformPoint(Vector3 p) const {
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    return p;
}

// Recurses to the root first, then undoes each level in reverse order: 12 becomes (12 - 10) / 2 =
// 1, then 1 - 1 = 0. An axis with zero scale has no inverse and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    if (parent_) p = parent_->InverseTransformPoint(p);
    Vector3 local = localRotation_.Inverse() * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(local.x, localScale_.x), safeDiv(local.y, localScale_.y),
            safeDiv(local.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses self-parenting. A cycle would
    // make every walk up parent_ endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + owner_.name() + "' cannot become a child of its own descendant");
        return;
    }
    // The world pose must be read before relinking, while the old chain still defines it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    owner_.world().NoteTreeChange();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3. Over a zero parent scale the
        // world value is kept, so the local scale isn't lost.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    owner_.RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = owner_.world().Roots();
        auto it = std::find(roots.begin(), roots.end(), &owner_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is creation order
    auto& sib = parent_->children_;
    // Removed before clamping, so the limit is the count of the other siblings: of four children,
    // index 9 becomes 3, the last place.
    std::erase(sib, this);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    owner_.world().NoteTreeChange();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name() != head) continue;
        if (slash == std::string::npos) return c;
        // If the rest of the path fails here, the search goes on to later siblings of the same
        // name.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

}  // namespace engine
