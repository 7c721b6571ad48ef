// Base of the drawable UI widgets (Image, Text): a colour, whether it catches the
// pointer, and a tint that selectables drive for their pressed/disabled looks, kept
// apart from the colour so game code and animations own the colour alone.
#pragma once

#include "engine/anim/ColorTarget.h"
#include "engine/core/Behaviour.h"

namespace engine::ui {

class RectTransform;
class Canvas;

class Graphic : public Behaviour, public ColorTarget {
  public:
    Color color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    // Whether the pointer hits this graphic (and so does not reach what lies behind it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Set by selectables: multiplies the colour when drawn.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // Set by toggles for their on-graphic: multiplies the alpha when drawn.
    float fadeAlpha() const { return fadeAlpha_; }
    void SetFadeAlpha(float a) { fadeAlpha_ = a; }

    // The object's RectTransform, added when missing.
    RectTransform& rectTransform() const;
    Canvas* canvas() const;

  protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    float fadeAlpha_ = 1;
    bool raycastTarget_;
};

}  // namespace engine::ui
