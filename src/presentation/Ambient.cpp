/*
 * Moves and tints scene decorations, each behaviour working alone on its own object or on the
 * objects it refers to. Those that drift, scroll, spin or sway ask Access in each update and
 * return early under reduced motion, so they hold their last pose. Those that derive a value from
 * a position or a colour work in LateUpdate, after the frame's movement, and so pick up its final
 * values.
 */
#include "presentation/Ambient.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "presentation/Access.h"

namespace harfriz {

using engine::Vector3;

namespace {

float Wrap01(float v) {
    return v - std::floor(v);
}

}  // namespace

void AnimMove::Update() {
    if (Access::ReducedMotion()) return;  // the scenery holds still
    Vector3 by = speed * engine::Time::Delta();
    if (space == Space::Self) by = transform().TransformDirection(by);
    transform().SetPosition(transform().position() + by);
}

void AnimTools_MaterialOffset::Start() {
    // A renderer assigned by the scene wins; otherwise a mesh renderer is preferred to a line
    // renderer.
    if (renderer) return;
    if (auto* m = GetComponent<engine::MeshRenderer>())
        renderer = m;
    else if (auto* l = GetComponent<engine::LineRenderer>())
        renderer = l;
}

void AnimTools_MaterialOffset::FixedUpdate() {
    if (Access::ReducedMotion()) return;  // the scenery holds still
    offset = offset + speed * engine::Time::FixedDelta();
    // Wrapping at each step keeps the number small, so float rounding does not coarsen the scroll
    // over a long run.
    offset = {Wrap01(offset.x), Wrap01(offset.y)};
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(renderer.get()))
        m->textureOffset = offset;
    else if (auto* l = dynamic_cast<engine::LineRenderer*>(renderer.get()))
        l->textureOffset = offset;
}

void AnimTools_Rotation::Turn(Vector3 by) {
    if (local)
        transform().SetLocalEulerAngles(transform().localEulerAngles() + by);
    else
        transform().SetEulerAngles(transform().eulerAngles() + by);
}

void AnimTools_Rotation::Start() {
    // Turns ahead by 0 to 100 seconds' worth of motion, so props with the same speed do not move
    // in step.
    if (rndSeed) Turn(speed * engine::Random::Range(0.0f, 100.0f));
}

void AnimTools_Rotation::Update() {
    if (Access::ReducedMotion()) return;  // the scenery holds still
    Turn(speed * engine::Time::Delta());
}

void AnimTools_Tree::Start() {
    if (body) rot = body->transform().localEulerAngles();
    if (head) fHeadrot = head->transform().localEulerAngles();
    fPos = transform().position();
}

void AnimTools_Tree::Update() {
    if (Access::ReducedMotion()) return;  // the scenery holds still
    // The counter lets every second call through. The sway is computed from absolute game time, so
    // skipped frames do not slow it.
    if (++i < 2) return;
    i = 0;
    const auto t = static_cast<float>(engine::Time::GameTime());
    if (body)
        body->transform().SetEulerAngles(
            rot + Vector3{0, 0, std::sin(t * speed + fPos.x) * std::cos(t * speed * 1.2324f) * power});
    if (head) {
        // The product of two sines stays within -1 and 1, so the head leaves its rest angle by at
        // most `power` degrees. The factor 1.2324 keeps the two waves from running in step.
        head->transform().SetLocalEulerAngles(
            fHeadrot +
            Vector3{0, 0, std::sin(fPos.x + t * speed + 0.3f) * std::sin(t * speed * 1.2324f) * power});
        head->transform().SetLocalScale({1 + 0.01f * std::sin(t * speed * 6), 1, 1});
    }
}

void Constrain::LateUpdate() {
    if (parentTransform && pos) transform().SetPosition(parentTransform->transform().position());
}

void PosToAlpha::LateUpdate() {
    if (!spriteRenderer) return;
    // The input is the local y, in spite of the field's name. With areaX (0, 10), outData (0, 1)
    // and y = 5, k is 0.5 and so is the alpha.
    float k = engine::Mathf::InverseLerp(areaX.x, areaX.y, transform().localPosition().y);
    float a = engine::Mathf::Clamp01(
        engine::Mathf::Lerp(engine::Mathf::Clamp01(outData.x), engine::Mathf::Clamp01(outData.y), k));
    engine::Color c = spriteRenderer->color;
    c.a = a;
    spriteRenderer->color = c;
}

void PosToRot::LateUpdate() {
    transform().SetLocalEulerAngles({0, 0, intensity * transform().localPosition().x});
}

void TextColorAnim::Start() {
    if (!tm) tm = GetComponent<engine::TextMesh>();
    engine::Transform* s = transform().Find("shadow");
    if (!s) s = transform().Find("Shadow");
    if (s) {
        if (auto* t = s->sceneObject().GetComponent<engine::TextMesh>()) {
            shadow = t;
            // The shadow's own alpha is saved once as the base. Multiplying the current alpha each
            // frame instead would fade it further and further.
            shadowAlpha = t->color.a;
        }
    }
    // Applies the colour now, so the text does not wait for the first LateUpdate to get it.
    LateUpdate();
}

void TextColorAnim::LateUpdate() {
    if (tm) tm->color = color;
    if (shadow) {
        engine::Color c = shadow->color;
        c.a = shadowAlpha * color.a;
        shadow->color = c;
    }
}

void MenuAnimationItem::Start() {
    StartRoutine(Loop());
}

engine::Routine MenuAnimationItem::Loop() {
    for (;;) {
        co_await engine::Wait(engine::Random::Range(2.0f, 7.0f));
        if (auto* a = GetComponent<engine::Animation>()) {
            // Stopping first makes the clip start from its beginning even if it is still playing.
            a->Stop();
            a->Play();
        }
    }
}

}  // namespace harfriz
