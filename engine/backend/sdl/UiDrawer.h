// Draws the UI canvases over the world: images (simple, nine-slice, filled) and texts in the
// draw list's order, each clipped to its mask when it has one.
#pragma once

#include "engine/backend/sdl/WorldDrawer.h"
#include "engine/ui/UiDrawList.h"

namespace engine::sdl {

class UiDrawer {
  public:
    UiDrawer(Painter& painter, ArtCache& art, TextCache& text, WorldDrawer& world)
        : painter_(painter), art_(art), text_(text), world_(world) {}

    void Draw(World& world);
    void Draw(const ui::UiDrawList& list);

  private:
    void DrawImage(const ui::UiDrawItem& item);
    void DrawText(const ui::UiDrawItem& item);
    // The item's rectangle (or a part of it) as a screen quad, turned around the pivot.
    Quad Turned(const ui::UiDrawItem& item, const Rect& r) const;
    Vector2 Turn(const ui::UiDrawItem& item, Vector2 p) const;

    Painter& painter_;
    ArtCache& art_;
    TextCache& text_;
    WorldDrawer& world_;
    ui::UiDrawList list_;  // storage reused across frames
    std::vector<Vector2> pos_, uv_;
    std::vector<int> idx_;
};

}  // namespace engine::sdl
