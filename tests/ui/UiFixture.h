// Small builders for UI tests: a canvas on a screen of a chosen size and plain rectangles.
#pragma once

#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    SceneObject* o = CreateUiObject(name, nullptr);
    auto* c = o->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
}

// A centred rectangle at `pos` (canvas units from the parent's centre) of `size`.
inline RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    SceneObject* o = CreateUiObject(name, parent);
    auto* r = o->GetComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
}

inline Image* MakeImage(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    return MakeRect(name, parent, pos, size)->sceneObject().AddComponent<Image>();
}

inline void ExpectRect(Rect actual, Rect expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

}  // namespace uitest
