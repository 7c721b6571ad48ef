/*
 * Tests how the orthographic camera converts between screen, viewport and world points, and how
 * the main camera is chosen. Expected positions are worked out by hand from the camera's position,
 * its size (half the visible height) and its aspect, and points are then sent there and back. The
 * z of a screen point is its distance in front of the camera, so a camera at z = -10 reaches the
 * plane z = 0 with depth 10. The last test uses the same conversions to place the harness pointer.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The rotation stays at its default, so the camera looks along +z.
Camera* MakeCamera(Harness& h, Vector3 pos, float size, const char* tag = "MainCamera") {
    SceneObject* o = h.world().Create("Camera");
    o->SetTag(tag);
    o->transform().SetPosition(pos);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
}

struct ScreenCase {
    int width, height;
    float size;
};

}  // namespace

TEST(CameraTest, ScreenWorldRoundTripsForSizesAndAspects) {
    const ScreenCase cases[] = {
        {1080, 1920, 5}, {1080, 1920, 8.5f}, {1920, 1080, 31.67f}, {720, 720, 1}, {1125, 2436, 13.6f}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
        Harness h({.width = c.width, .height = c.height});
        Camera* cam = MakeCamera(h, {3, -2, -10}, c.size);
        EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(c.width) / c.height);

        // The screen centre at depth 10 is the point of z = 0 straight ahead of the camera.
        ExpectNear(cam->ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f, 10}), {3, -2, 0});
        // The view spans 2 × size vertically and aspect times that horizontally.
        ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {3 - c.size * cam->aspect(), -2 - c.size, 0});
        ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {3 + c.size * cam->aspect(), -2 + c.size, 0});

        // The last point lies left of the screen and above its top, so the conversion must not
        // clamp. The third has depth 4 and shows that the depth survives the round trip.
        for (Vector3 s :
             {Vector3{0, 0, 10}, Vector3{17, 1900, 10}, Vector3{c.width * 0.25f, c.height * 0.88f, 4},
              Vector3{-50, c.height + 30.0f, 10}}) {
            Vector3 w = cam->ScreenToWorldPoint(s);
            // Pixels get a wider tolerance than viewport units: a small rounding error in world
            // units grows with the number of pixels per unit.
            ExpectNear(cam->WorldToScreenPoint(w), s, 2e-2f);
            ExpectNear(cam->WorldToViewportPoint(w), cam->ScreenToViewportPoint(s), 1e-4f);
        }
    }
}

TEST(CameraTest, PixelRectAndRollAreHonoured) {
    Harness h({.width = 1000, .height = 1000});
    Camera* cam = MakeCamera(h, {0, 0, -10}, 5);
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    EXPECT_EQ(cam->pixelRect(), (Rect{500, 0, 500, 1000}));
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    ExpectNear(cam->ScreenToWorldPoint({750, 500, 10}), {0, 0, 0});
    // Half the height is 5, and the aspect of the half-width rect is 0.5, so the right edge lies 5
    // × 0.5 = 2.5 from the centre.
    ExpectNear(cam->ScreenToWorldPoint({1000, 1000, 10}), {2.5f, 5, 0});
    // Measured inside the rect and not the screen: (625 - 500) / 500 = 0.25 and 250 / 1000 = 0.25.
    // The depth is passed through.
    ExpectNear(cam->ScreenToViewportPoint({625, 250, 3}), {0.25f, 0.25f, 3});

    // Rolled a quarter turn counter-clockwise, the screen's right points up the world.
    cam->rect = {0, 0, 1, 1};
    cam->transform().SetEulerAngles({0, 0, 90});
    // With aspect 1 the right edge is 5 units from the centre; the quarter turn carries (5, 0) to
    // (0, 5).
    ExpectNear(cam->ScreenToWorldPoint({1000, 500, 10}), {0, 5, 0});
    Vector3 s{123, 456, 10};
    ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 1e-2f);
}

TEST(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirst) {
    Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    // Carries another tag, so it is the main camera only while no tagged one is usable.
    Camera* ui = MakeCamera(h, {0, 0, -10}, 5, "UICamera");
    EXPECT_EQ(Camera::main(), ui);
    Camera* first = MakeCamera(h, {0, 0, -10}, 5);
    Camera* second = MakeCamera(h, {0, 0, -10}, 5);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Switching off the object counts like disabling the component: no tagged camera is left and
    // the choice falls back to ui.
    second->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), ui);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{ui});
    first->SetEnabled(true);
    // Enabled again just above, so only its destruction can keep it from being chosen. The frame
    // step lets that take effect, and second is still inactive.
    Destroy(first);
    h.Step();
    EXPECT_EQ(Camera::main(), ui);
}

TEST(CameraTest, HarnessDrivesThePointerInWorldCoordinatesThroughTheMainCamera) {
    Harness h;
    Camera* cam = MakeCamera(h, {2, 5.95f, -10}, 8.5f);
    h.PointerDown(h.WorldToScreen({3, 1, 0}));
    ExpectNear(cam->ScreenToWorldPoint({Input::mousePosition().x, Input::mousePosition().y, 10}), {3, 1, 0});

    // The converter looks the camera up when it converts: moving or replacing it is seen.
    cam->transform().SetPosition({-4, 0, -10});
    // WorldToScreen gives a flat point, so the depth of 10 from the camera to z = 0 is added
    // before converting back.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(h.WorldToScreen({3, 1, 0})) + Vector3{0, 0, 10}), {3, 1, 0});
    Destroy(cam);
    h.Step();
    Camera* other = MakeCamera(h, {10, 10, -10}, 3);
    Vector2 s = h.WorldToScreen({11, 9, 0});
    ExpectNear(other->ScreenToWorldPoint({s.x, s.y, 10}), {11, 9, 0});
}
