// A vertical list: stacks its active child rows top-down in sibling order, with padding
// and spacing; each row keeps the height of its RectTransform. Optionally stretches the
// rows to the list's width and sizes the list to its rows (scroll content).
//
// Canvases lay their lists out every frame; Rebuild() does it at once.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class RowAlignment { Left, Center, Right };

class VerticalLayout : public Behaviour {
  public:
    Padding padding;
    float spacing = 0;
    // Rows span the list's width minus the padding; otherwise they keep their width and
    // are placed by rowAlignment.
    bool controlChildWidth = true;
    RowAlignment rowAlignment = RowAlignment::Left;
    // The list's own height becomes the rows' total (padding and spacing included).
    bool fitHeight = false;

    void Rebuild();
    // Padding plus rows plus spacing, in canvas units.
    float preferredHeight() const;
};

}  // namespace engine::ui
