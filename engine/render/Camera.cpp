/*
 * Keeps a list of the engine's cameras and converts points between screen, viewport and world
 * space. Constructor and destructor maintain the list, and main() and allCameras() filter it at
 * each call, so enabling or disabling a camera needs no bookkeeping. The conversions meet in
 * viewport space: screen to world goes through it, and world to screen takes the same path
 * backwards.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Every camera of the running engine, in creation order.
struct CameraList {
    // Pointers are not owned; each camera removes itself when destroyed.
    std::vector<Camera*> all;
};
std::vector<Camera*>& Registry() {
    return Context::Get().State<CameraList>().all;
}
bool Usable(const Camera* c) {
    return c->enabled() && c->sceneObject().activeInHierarchy();
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& r = Registry();
    // std::remove keeps the others in creation order, on which main() relies to pick the first
    // match.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!Usable(c)) continue;
        if (c->sceneObject().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (Usable(c)) out.push_back(c);
    return out;
}

Rect Camera::pixelRect() const {
    auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::pixelsPerUnit() const {
    // With a rectangle 1080 pixels high and orthographicSize 5, the view is 10 units high, giving
    // 108 pixels per unit.
    return orthographicSize > 0 ? pixelRect().height / (2 * orthographicSize) : 0.0f;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // An empty rectangle has no scale to divide by, so the point maps to the centre.
    float vx = r.width != 0 ? (s.x - r.x) / r.width : 0.5f;
    float vy = r.height != 0 ? (s.y - r.y) / r.height : 0.5f;
    return {vx, vy, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // Maps 0..1 to -1..1 and scales by the half size: with orthographicSize 5 and aspect 2, x =
    // 0.75 gives 0.5 * 10 = 5 units right of the centre.
    Vector3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
    // The camera's scale plays no part in its view.
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Transform& t = transform();
    // Undoes ViewportToWorldPoint in reverse order, first the position and then the rotation.
    // local.z is the distance along the view direction and is negative behind the camera.
    Vector3 local = t.rotation().Inverse() * (w - t.position());
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    float vx = halfW != 0 ? (local.x / halfW + 1) * 0.5f : 0.5f;
    float vy = halfH != 0 ? (local.y / halfH + 1) * 0.5f : 0.5f;
    return {vx, vy, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

}  // namespace engine
