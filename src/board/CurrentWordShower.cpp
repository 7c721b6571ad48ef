/*
 * Shapes the dragged word, writes it to the text and its shadow, and fits the backing to it.
 */
#include "board/CurrentWordShower.h"

#include "presentation/Farsi.h"

namespace harfriz {

void CurrentWordShower::SetText(const std::string& s) {
    std::string shaped = Farsi::ToFarsi(s);
    if (engine::TextMesh* t = text.get()) t->text = shaped;
    if (engine::TextMesh* sh = shadow.get()) sh->text = shaped;
    if (engine::SpriteRenderer* b = bg.get()) {
        float width = 0;
        // Measured only after the new text is set.
        if (!s.empty()) width = (text ? text->bounds().size.x : 0.0f) + 0.5f;
        b->size = {width, b->size.y};
    }
}

}  // namespace harfriz
