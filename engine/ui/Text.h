// A UI label: UTF-8 text drawn left to right exactly as given (no shaping; Persian is
// shaped by the game before it gets here), with a font, size, colour and alignment.
// Sizes are in canvas units; measuring goes through the back end's TextMetrics.
//
// Texts do not catch the pointer by default (raycastTarget false), so a label over a
// button or the board blocks nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One laid-out line: its text and its box, relative to the lower-left corner of the
// text's rectangle, in the units the layout was made for.
struct TextLine {
    std::string text;
    Rect box;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize = 0;    // after best fit, in the layout's units
    float lineHeight = 0;  // including line spacing
};

class Text : public Graphic {
  public:
    Text() : Graphic(false) {}
    explicit Text(std::string text) : Graphic(false), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // Font name as the back end knows it; "" is the default font.
    const std::string& font() const { return font_; }
    void SetFont(std::string f) { font_ = std::move(f); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s < 0 ? 0 : s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { hWrap_ = m; }
    VerticalWrapMode verticalOverflow() const { return vWrap_; }
    void SetVerticalOverflow(VerticalWrapMode m) { vWrap_ = m; }
    // For right-to-left text already in visual order (shaped Persian): in a paragraph that
    // holds a right-to-left letter, wrapped lines are taken from the end of the string, so
    // the top line holds what is read first. A paragraph without one (an English message)
    // reads left to right: it wraps from its start, and the horizontal alignment, which is
    // then meant for right-to-left reading, is mirrored for its lines (left <-> right).
    bool wrapFromEnd() const { return wrapFromEnd_; }
    void SetWrapFromEnd(bool on) { wrapFromEnd_ = on; }
    // Best fit: the largest whole size in [min, max] at which the text fits its rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on) { bestFit_ = on; }
    int resizeTextMinSize() const { return bestFitMin_; }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMinSize(int s) { bestFitMin_ = s; }
    void SetResizeTextMaxSize(int s) { bestFitMax_ = s; }

    // Every label of the running engine is drawn this much larger (the player's text size;
    // 1 as laid out). A label grows only as far as its rectangle holds it, so what was laid
    // out clear of its neighbours stays clear; best fit looks up to its largest size times
    // this. With no engine running it reads 1.
    static float scale();
    static void SetScale(float s);

    // Size the text wants at its font size, in canvas units: the widest line unwrapped,
    // and the height of all lines wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    // The text laid out in its rectangle. `pixelsPerUnit` scales the rectangle and the
    // font (1: canvas units; the draw list passes the on-screen scale).
    TextLayout Layout(float pixelsPerUnit = 1) const;
    // The same for a rectangle of `size` canvas units (the draw list has it at hand); valid
    // until the text is laid out again.
    const TextLayout& LaidOut(Vector2 size, float pixelsPerUnit) const;

  private:
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
    bool wrapFromEnd_ = false;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;

    // The last layout and what it was made from: texts rarely change between frames.
    struct LayoutKey {
        int fontSize = 0, bestFitMin = 0, bestFitMax = 0;
        float lineSpacing = 0, pixelsPerUnit = 0, width = 0, height = 0, scale = 1;
        TextAnchor alignment{};
        HorizontalWrapMode hWrap{};
        VerticalWrapMode vWrap{};
        bool bestFit = false;
        bool wrapFromEnd = false;
        const void* metrics = nullptr;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey cachedKey_;
    mutable std::string cachedText_, cachedFont_;
    mutable TextLayout cachedLayout_;
    mutable bool cacheValid_ = false;
};

}  // namespace engine::ui
