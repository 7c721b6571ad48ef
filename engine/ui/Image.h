// A UI image: a sprite (art path relative to assets/, e.g. "art/panel.svg"; "" draws a
// plain rectangle in the colour), drawn simple, nine-sliced or filled.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
  public:
    Image() : Graphic(true) {}
    explicit Image(std::string sprite) : Graphic(true), sprite_(std::move(sprite)) {}

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string s) { sprite_ = std::move(s); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0..1; values outside are clamped and NaN reads as 0.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // One of OriginHorizontal / OriginVertical / Origin360 by method.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    // Radial fills only.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }

    // Keep the sprite's aspect ratio inside the rectangle (the back end knows the sprite size).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Nine-slice borders in sprite pixels: x left, y bottom, z right, w top.
    Vector4 sliceBorder() const { return sliceBorder_; }
    void SetSliceBorder(Vector4 b) { sliceBorder_ = b; }
    // Sprite pixels per canvas unit for the borders (2: borders drawn half as wide).
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m) { ppuMultiplier_ = m > 0 ? m : 1; }

  private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    Vector4 sliceBorder_{};
    float ppuMultiplier_ = 1;
};

}  // namespace engine::ui
