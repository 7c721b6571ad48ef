// Fonts for the window back end. Text is drawn exactly as given, code point after code
// point left to right, glyph by glyph (GlyphLine.h): the game shapes Persian into
// presentation forms itself, and no font feature is applied on top.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/GlyphFace.h"
#include "engine/backend/sdl/GlyphLine.h"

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

    static int PixelSizeFor(float size) {
        return size < 1 ? 1 : (size > 1000 ? 1000 : static_cast<int>(size + 0.5f));
    }

  private:
    struct Face {
        TTF_Font* ttf = nullptr;            // vertical metrics and glyph coverage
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

}  // namespace engine::sdl
