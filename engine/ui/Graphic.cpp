/*
 * Finds a graphic's rectangle on its own object and its canvas up the tree.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const {
    return RequireRect(sceneObject());
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // No early exit, so the topmost canvas wins over nested ones.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine::ui
