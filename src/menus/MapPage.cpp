/*
 * Pans the map camera through one shared target. Drags, the glide after a release and the arrow
 * keys all shift targetPos, then Update clamps it and eases the camera root toward it. Map writes
 * the same target to centre a chapter. OnEnable and Back switch the main camera off and on around
 * the page.
 */
#include "menus/MapPage.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "menus/FadeSystem.h"
#include "menus/Map.h"

namespace harfriz {

using engine::Input;
using engine::Key;

namespace {
// A drag of 100 pixels shifts the target by 3 units.
constexpr float kPanPerPixel = 0.03f;
constexpr float kLimit = 20;
}  // namespace

bool MapPage::Gate() const {
    // A page without a map has no hold to wait for.
    return !map || map->canMove();
}

void MapPage::OnEnable() {
    // The camera starts right at the target, with no easing from where it last stood.
    if (cameraRoot) cameraRoot->transform().SetLocalPosition(targetPos);
    if (mainCamera) mainCamera->SetActive(false);
}

void MapPage::OnDrag(engine::ui::PointerEventData& e) {
    if (!Gate()) return;
    lastDelta_ = e.delta;
    // The target moves against the pointer, so the map seems to follow the finger: 10 pixels to
    // the right lower x by 0.3.
    targetPos->x -= kPanPerPixel * e.delta.x;
    targetPos->z -= kPanPerPixel * e.delta.y;
    // Stops the glide in Update while the finger is down; otherwise the last release would add to
    // the new drag.
    dragStart = true;
}

void MapPage::OnEndDrag(engine::ui::PointerEventData& e) {
    if (!Gate()) return;
    // The release itself seldom moves: the glide keeps the drag's last movement.
    endDelta = e.delta.x != 0 || e.delta.y != 0 ? e.delta : lastDelta_;
    dragStart = false;
}

void MapPage::Update() {
    const float dt = engine::Time::Delta();
    if (!dragStart) {
        targetPos->x -= kPanPerPixel * endDelta.x;
        targetPos->z -= kPanPerPixel * endDelta.y;
        // At 0.02 s a frame this takes off a tenth, so 10 becomes 9. The cap at 1 keeps a frame
        // longer than 0.2 s from turning the glide around.
        endDelta = endDelta - endDelta * std::min(5 * dt, 1.0f);
    }
    auto* events = engine::ui::EventSystem::current();
    engine::ui::EventSystem::focusOptions().arrowsStartFocus = false;  // the arrows are the map's
    // A focused widget keeps the arrow keys for itself, and the map stays still.
    if (Gate() && !(events && events->focusedObject())) {
        // The arrow keys push the view the way a finger would pull the map.
        engine::Vector2 k{
            (Input::GetKey(Key::Right) ? 1.0f : 0.0f) - (Input::GetKey(Key::Left) ? 1.0f : 0.0f),
            (Input::GetKey(Key::Up) ? 1.0f : 0.0f) - (Input::GetKey(Key::Down) ? 1.0f : 0.0f)};
        // At 600 pixels per second a held key moves the target 18 units a second, whatever the
        // frame rate.
        targetPos->x += kPanPerPixel * k.x * keyPixelsPerSecond * dt;
        targetPos->z += kPanPerPixel * k.y * keyPixelsPerSecond * dt;
    }
    // Clamping comes after all the shifts and before the easing, so the camera never heads for a
    // point outside the limits.
    targetPos->x = std::clamp(targetPos->x, -kLimit, kLimit);
    targetPos->z = std::clamp(targetPos->z, -kLimit, kLimit);
    // From 0.1 s a frame the factor reaches its cap of 1 and the camera lands on the target
    // instead of passing it.
    if (cameraRoot)
        cameraRoot->transform().SetLocalPosition(engine::Vector3::Lerp(
            cameraRoot->transform().localPosition(), targetPos, std::min(10 * dt, 1.0f)));
    if (Input::GetKeyUp(Key::Escape) || Input::GetPadButtonUp(engine::PadButton::B)) Back();
}

void MapPage::Back() {
    engine::Ref<MapPage> self = this;
    FadeSystem::FadeIn([self] {
        if (!self) return;
        self->sceneObject().SetActive(false);
        if (self->mainPage) self->mainPage->SetActive(true);
        if (self->map) {
            self->map->sceneObject().SetActive(false);
            self->map->Show();
        }
        if (self->mainCamera) self->mainCamera->SetActive(true);
        FadeSystem::FadeOut(nullptr);
    });
}

}  // namespace harfriz
