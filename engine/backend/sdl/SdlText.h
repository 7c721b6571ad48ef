// Fonts and text textures for the window back end. Text is drawn exactly as given, code
// point after code point left to right, glyph by glyph (SdlGlyphs.h): the game shapes
// Persian into presentation forms itself, and no font feature is applied on top.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/SdlGlyphs.h"
#include "engine/render/TextMetrics.h"

namespace engine::sdl {

// Open fonts by (file, pixel size). A font name that is empty means the default font; other
// names are a file path or an asset path. A font that cannot be opened falls back to the
// default with one warning. Code points the font has no glyph for (the Persian font has no
// Latin letters) are drawn with the fallback font when it has them.
class FontLibrary {
public:
    explicit FontLibrary(std::string defaultPath, std::string fallbackPath = {});
    // The game's fonts: `fontPath`, else the "render.font" setting, else Noto Naskh Arabic;
    // the fallback from "render.fallbackFont", else Noto Sans.
    static std::unique_ptr<FontLibrary> FromSettings(const std::string& fontPath = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null only when not even the default font opens. Valid until the next Get, Runs or LayOut.
    TTF_Font* Get(const std::string& font, int pixelSize);
    // The file behind a font name (after fallback); empty when none opens.
    const std::string& Resolve(const std::string& font);
    const std::string& defaultPath() const { return defaultPath_; }

    // A line cut into runs of one font each (a single run when the font has every glyph).
    struct Run {
        TTF_Font* font;
        GlyphFace* glyphs;
        std::string text;
    };
    const std::vector<Run>& Runs(const std::string& font, int pixelSize, const std::string& line);
    // The line's glyphs placed on a shared baseline, runs side by side. Empty (width 0) when
    // no font opens. Valid until the next call.
    const GlyphLine& LayOut(const std::string& font, int pixelSize, const std::string& line);

    static int PixelSizeFor(float size) { return size < 1 ? 1 : (size > 1000 ? 1000 : static_cast<int>(size + 0.5f)); }

private:
    struct Face {
        TTF_Font* ttf = nullptr;  // vertical metrics and glyph coverage
        std::unique_ptr<GlyphFace> glyphs;  // drawing
        unsigned long lastUse = 0;
    };
    static constexpr size_t kOpenSizes = 24;
    void Trim();
    unsigned long uses_ = 0;
    Face* Open(const std::string& path, int pixelSize);
    std::string defaultPath_, fallbackPath_;
    bool fallbackOk_ = true;
    FT_Library freetype_ = nullptr;
    std::unordered_map<std::string, std::string> resolved_;
    std::map<std::pair<std::string, int>, Face> open_;
    GlyphLine line_;
    std::unordered_set<std::string> warned_;
    std::vector<Run> runs_;
};

// Measures with the same fonts that draw, so layout matches the pixels.
class FontTextMetrics : public TextMetrics {
public:
    explicit FontTextMetrics(FontLibrary& fonts) : fonts_(fonts) {}
    Vector2 Measure(const std::string& utf8, const std::string& font, float pixelSize) override;
    // Width of one line (no '\n') and the line advance, in pixels at `pixelSize`.
    float LineWidth(const std::string& line, const std::string& font, float pixelSize);
    float LineSkip(const std::string& font, float pixelSize);

private:
    FontLibrary& fonts_;
    ApproximateTextMetrics fallback_;
    // Layout measures the same lines every frame; remember their widths.
    std::unordered_map<std::string, float> widths_;
};

// Text rendered once per (font, size, line) and tinted at draw time; the software renderer,
// which blends tinted textures slowly, gets the colour rendered in (and keyed by it). Least
// recently used lines are dropped once the cache holds more than its budget.
class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool tintBaked = false;  // drawn in its colour already: draw it untinted
    };
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, bool software = false, size_t budgetBytes = 8u << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for an empty line or when the font cannot draw. Valid until the next Get.
    const Entry* Get(const std::string& font, int pixelSize, const std::string& line, Color tint = Color::White());
    void Clear();
    size_t bytes() const { return bytes_; }
    size_t size() const { return lru_.size(); }

private:
    struct Node {
        std::string key;
        Entry entry;
    };
    void Evict();
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    bool software_;
    size_t budget_;
    size_t bytes_ = 0;
    std::list<Node> lru_;  // front = most recently used
    std::unordered_map<std::string, std::list<Node>::iterator> index_;
};

// Splits at '\n' (a trailing '\r' of a line is dropped).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace engine::sdl
