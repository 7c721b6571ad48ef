/*
 * Turns font names into open SDL_ttf fonts, measures lines with them and keeps rendered lines as
 * textures. A name resolves to a file that has been seen to open, the file is opened once per
 * pixel size, and a line is split into runs so that glyphs the main font lacks can come from the
 * fallback font. Measuring and rendering go through the same runs, so both pick the same font for
 * each letter. The run list is one shared buffer, which a caller must finish with before the next
 * call to Runs.
 */
#include "engine/backend/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <utf8.h>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine::sdl {

// Cuts at each '\n' and drops one '\r' from the end of a piece, so "a\r\nb\n" gives "a", "b" and
// "". Empty text gives one empty line, so measuring it yields the height of one line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

FontLibrary::FontLibrary(std::string defaultPath, std::string fallbackPath)
    : defaultPath_(std::move(defaultPath)), fallbackPath_(std::move(fallbackPath)) {}

FontLibrary::~FontLibrary() {
    // Open stores null for a size that failed, hence the check. The fonts have to be closed while
    // SDL_ttf is still initialised.
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
}

// Maps a font name to a file path and remembers the answer, even an empty one, so the search and
// the probe run once per name. An absolute path comes first, then an asset of that name, then the
// same name under fonts/. An empty result means that not even the default font opens.
const std::string& FontLibrary::Resolve(const std::string& font) {
    auto it = resolved_.find(font);
    if (it != resolved_.end()) return it->second;
    std::string path;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (font.empty()) {
        path = defaultPath_;
    } else if (fs::path(font).is_absolute() && fs::is_regular_file(font, ec)) {
        path = font;
    } else if (auto a = Paths::FindAsset(font); !a.empty()) {
        path = a.string();
    } else if (auto b = Paths::FindAsset("fonts/" + font); !b.empty()) {
        path = b.string();
    }
    // Prove the file opens once, so a broken font falls back instead of drawing nothing.
    if (!path.empty()) {
        if (TTF_Font* probe = TTF_OpenFont(path.c_str(), 16)) {
            TTF_CloseFont(probe);
        } else {
            // The insert succeeds only the first time, so two names that lead to the same broken
            // file give one warning.
            if (warned_.insert(path).second)
                Log::Warning("font '" + path + "' does not open (" + TTF_GetError() + "); using the default font");
            path.clear();
        }
    } else if (!font.empty() && warned_.insert(font).second) {
        Log::Warning("font '" + font + "' not found; using the default font");
    }
    // The recursion is one level deep, because the inner call has an empty name and this condition
    // excludes it.
    if (path.empty() && !font.empty()) path = Resolve("");
    if (path.empty() && font.empty() && warned_.insert("").second)
        Log::Error("the default font '" + defaultPath_ + "' does not open; text will not be drawn");
    return resolved_[font] = path;
}

// Keeps one handle per file and size, owned here until the destructor. A failure is stored as null
// as well, so it is not tried again at every call.
TTF_Font* FontLibrary::Open(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (f) {
        // Draw the code points as they come: left to right, no script-specific shaping.
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(f, "Zyyy");
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(f, 1);
    }
    open_[key] = f;
    return f;
}

TTF_Font* FontLibrary::Get(const std::string& font, int pixelSize) {
    const std::string& path = Resolve(font);
    if (path.empty()) return nullptr;
    return Open(path, pixelSize);
}

const std::vector<FontLibrary::Run>& FontLibrary::Runs(const std::string& font, int pixelSize,
                                                       const std::string& line) {
    runs_.clear();
    TTF_Font* main = Get(font, pixelSize);
    if (!main) return runs_;
    TTF_Font* other = nullptr;
    // A main font that is already the fallback file needs no second font. The first failed open
    // sets fallbackOk_ to false and ends the attempts for all sizes.
    if (fallbackOk_ && !fallbackPath_.empty() && fallbackPath_ != Resolve(font)) {
        other = Open(fallbackPath_, pixelSize);
        if (!other) {
            fallbackOk_ = false;
            Log::Warning("the fallback font '" + fallbackPath_ + "' does not open; letters the main font lacks show as boxes");
        }
    }
    // utf8::next throws on malformed input, so such a line goes whole to the main font and the
    // loop below sees valid text only.
    if (!other || utf8::find_invalid(line.begin(), line.end()) != line.end()) {
        runs_.push_back({main, line});
        return runs_;
    }
    // Glyphs both fonts have (spaces, digits, punctuation) stay with the run they are in.
    auto it = line.begin();
    TTF_Font* current = nullptr;
    while (it != line.end()) {
        auto start = it;
        Uint32 cp = utf8::next(it, line.end());
        // A glyph that neither font has stays in the current run too. If only the main font has
        // 'a' and 'b', only the fallback has 'я' and both have the space, then "a я b" becomes "a
        // " in main, "я " in the fallback and "b" in main.
        TTF_Font* f = current ? current : main;
        bool inMain = TTF_GlyphIsProvided32(main, cp) != 0;
        if (!inMain && TTF_GlyphIsProvided32(other, cp)) {
            f = other;
        } else if (inMain && f == other && !TTF_GlyphIsProvided32(other, cp)) {
            f = main;
        }
        // current starts as null, so the first code point opens a run and runs_.back() below is
        // valid.
        if (f != current) {
            runs_.push_back({f, {}});
            current = f;
        }
        runs_.back().text.append(start, it);
    }
    return runs_;
}

// ---- metrics ---------------------------------------------------------------

float FontTextMetrics::LineWidth(const std::string& line, const std::string& font, float pixelSize) {
    if (line.empty()) return 0;
    int px = FontLibrary::PixelSizeFor(pixelSize);
    if (!fonts_.Get(font, px)) return fallback_.Measure(line, font, pixelSize).x;
    // The key holds the resolved path, so names that lead to the same file share their widths.
    std::string key = fonts_.Resolve(font);
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += line;
    auto hit = widths_.find(key);
    // Widths are stored for the whole pixel size px and scaled to the size asked for: 100 measured
    // at 16 counts as 102.5 at 16.4.
    if (hit != widths_.end()) return hit->second * pixelSize / px;
    int total = 0;
    for (const auto& run : fonts_.Runs(font, px, line)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return fallback_.Measure(line, font, pixelSize).x;
        total += w;
    }
    if (widths_.size() > 20000) widths_.clear();  // a crude bound; typical screens reuse few lines
    widths_.emplace(std::move(key), static_cast<float>(total));
    return static_cast<float>(total) * pixelSize / px;
}

float FontTextMetrics::LineSkip(const std::string& font, float pixelSize) {
    int px = FontLibrary::PixelSizeFor(pixelSize);
    TTF_Font* f = fonts_.Get(font, px);
    if (!f) return 1.2f * pixelSize;
    return static_cast<float>(TTF_FontLineSkip(f)) * pixelSize / px;
}

// The block is as wide as its widest line and as tall as all its lines, empty ones included: three
// lines with a skip of 20 give 60.
Vector2 FontTextMetrics::Measure(const std::string& utf8, const std::string& font, float pixelSize) {
    if (pixelSize <= 0) return {};
    auto lines = SplitLines(utf8);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, LineWidth(l, font, pixelSize));
    return {widest, LineSkip(font, pixelSize) * static_cast<float>(lines.size())};
}

// ---- text textures ---------------------------------------------------------

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, bool software, size_t budgetBytes)
    : renderer_(renderer), fonts_(fonts), software_(software), budget_(budgetBytes) {}

TextCache::~TextCache() { Clear(); }

// This must run while the renderer exists, since SDL frees a renderer's textures together with it.
void TextCache::Clear() {
    for (auto& n : lru_) SDL_DestroyTexture(n.entry.texture);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

void TextCache::Evict() {
    // Keep the newest entry even when it alone is over budget.
    while (bytes_ > budget_ && lru_.size() > 1) {
        // n refers into the list, so index_ is erased through n.key before pop_back destroys the
        // node.
        Node& n = lru_.back();
        bytes_ -= static_cast<size_t>(n.entry.width) * n.entry.height * 4;
        SDL_DestroyTexture(n.entry.texture);
        index_.erase(n.key);
        lru_.pop_back();
    }
}

const TextCache::Entry* TextCache::Get(const std::string& font, int pixelSize, const std::string& line,
                                       Color tint) {
    if (line.empty()) return nullptr;
    SDL_Color colour{255, 255, 255, 255};
    if (software_) {
        auto ch = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
        colour = {ch(tint.r), ch(tint.g), ch(tint.b), ch(tint.a)};
    }
    const std::string& path = fonts_.Resolve(font);
    std::string key = path;
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    // In software mode the colour is part of the picture and so part of the key: a red and a white
    // copy of a line are two entries. Otherwise the text is rendered white and one entry serves
    // all tints.
    if (software_) {
        char c[12];
        SDL_snprintf(c, sizeof c, "%02x%02x%02x%02x", colour.r, colour.g, colour.b, colour.a);
        key += c;
        key += '\x1f';
    }
    key += line;
    auto it = index_.find(key);
    if (it != index_.end()) {
        // splice moves the node without copying it, so the iterator kept in index_ stays valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->entry;
    }
    const auto& runs = fonts_.Runs(font, pixelSize, line);
    if (runs.empty()) return nullptr;
    SDL_Surface* s = nullptr;
    if (runs.size() == 1) {
        s = TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), colour);
    } else {
        // Runs of different fonts side by side on a shared baseline.
        std::vector<SDL_Surface*> parts;
        int width = 0, ascent = 0, height = 0;
        // The largest ascent sets the baseline. With ascents of 20 and 16 the second run starts 4
        // rows lower, and if it is 22 rows high the surface needs 26.
        for (const auto& r : runs) ascent = std::max(ascent, TTF_FontAscent(r.font));
        for (const auto& r : runs) {
            SDL_Surface* p = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), colour);
            // A failed run keeps its null slot, so that parts[i] still belongs to runs[i].
            parts.push_back(p);
            if (!p) continue;
            width += p->w;
            height = std::max(height, ascent - TTF_FontAscent(r.font) + p->h);
        }
        if (width > 0 && height > 0) s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            SDL_FillRect(s, nullptr, 0);
            int x = 0;
            for (size_t i = 0; i < parts.size(); ++i) {
                if (!parts[i]) continue;
                // Without blending the glyph pixels are copied as they are; blending them onto
                // transparent black would darken their soft edges.
                SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
                SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), parts[i]->w, parts[i]->h};
                SDL_BlitSurface(parts[i], nullptr, s, &at);
                x += parts[i]->w;
            }
        }
        for (SDL_Surface* p : parts)
            if (p) SDL_FreeSurface(p);
    }
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Entry e{t, s->w, s->h, software_};
    SDL_FreeSurface(s);
    // Nothing is stored on failure, so the next Get for this line tries again.
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    lru_.push_front(Node{key, e});
    index_[key] = lru_.begin();
    bytes_ += static_cast<size_t>(e.width) * e.height * 4;
    Evict();
    return &lru_.front().entry;
}

}  // namespace engine::sdl
