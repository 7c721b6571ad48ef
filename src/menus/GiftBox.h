// The gift box both daily gift windows show: a wrapped box that opens on "OpenGift" (the
// lid pops away and the gift grows out of it) and vanishes on "HideGift", with the gift's
// icon at "root/GiftRoot/Gift" and its amount in that image's child "Text".
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace harfriz::menus {

// A box of `size` canvas units at `pos`, with a button on its face and an animation player
// holding "OpenGift" and "HideGift" (nothing plays by itself). The gift is hidden until opened.
engine::SceneObject* BuildGiftBox(const std::string& name, engine::Transform* parent, float size,
                                  engine::Vector2 pos = {});

// Puts `icon` and `text` on the gift under `holder` ("root/GiftRoot/Gift" and its "Text").
// False, with an error logged, when `holder` has no such gift.
bool SetGiftLook(engine::SceneObject& holder, const std::string& icon, const std::string& text);

}  // namespace harfriz::menus
