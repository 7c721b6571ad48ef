/*
 * Turns a font name and pixel size into open faces, and a line of text into runs and placed
 * glyphs. LayOut builds on Runs, which like Get trims the open faces, resolves the name to a path
 * and opens that path at the size. Resolved paths and opened faces are both cached, failures
 * included. Trimming comes before opening, so the fonts handed out hold only until a later call,
 * and the runs and the laid out line are members that the next call overwrites.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace engine::sdl {

namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
// The Persian font has no Latin letters; English captions take them from here.
constexpr const char* kDefaultFallbackFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

// An empty font setting means the default; an empty fallback setting means none.
std::string SettingOr(const char* key, const char* fallback, bool emptyIsDefault) {
    // A setting that throws gives the built-in path, even for the fallback font, where an empty
    // value would have been kept.
    try {
        std::string s = Settings::GetString(key, fallback);
        if (!s.empty() || !emptyIsDefault) return s;
    } catch (const std::exception& e) {
        Log::Warning(std::string("settings: ") + e.what() + "; using " + fallback);
    }
    return fallback;
}
}  // namespace

std::unique_ptr<FontLibrary> FontLibrary::FromSettings(const std::string& fontPath) {
    // A path passed in wins, and render.font is then not read at all.
    return std::make_unique<FontLibrary>(
        fontPath.empty() ? SettingOr("render.font", kDefaultFont, true) : fontPath,
        SettingOr("render.fallbackFont", kDefaultFallbackFont, false));
}

FontLibrary::FontLibrary(std::string defaultPath, std::string fallbackPath)
    : defaultPath_(std::move(defaultPath)), fallbackPath_(std::move(fallbackPath)) {
    if (FT_Init_FreeType(&freetype_) != 0) {
        freetype_ = nullptr;
        Log::Error("FreeType does not start; text will not be drawn");
    }
}

FontLibrary::~FontLibrary() {
    // The glyph faces were opened with `freetype_`, so they are let go before it is shut down;
    // left to the map's own destructor they would outlive it.
    for (auto& [key, f] : open_) {
        if (f.ttf) TTF_CloseFont(f.ttf);
        f.glyphs.reset();
    }
    if (freetype_) FT_Done_FreeType(freetype_);
}

// Tries an absolute path, then an asset of that name, then one under fonts/: "Title.ttf" is looked
// for as itself and then as "fonts/Title.ttf". The answer is remembered, so a font file added
// later is not noticed.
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
            if (warned_.insert(path).second)
                Log::Warning("font '" + path + "' does not open (" + TTF_GetError() +
                             "); using the default font");
            path.clear();
        }
    } else if (!font.empty() && warned_.insert(font).second) {
        Log::Warning("font '" + font + "' not found; using the default font");
    }
    // Recurses once at most, since the inner call has an empty name. The default's path is then
    // stored under the broken name too, so later calls neither probe nor warn again.
    if (path.empty() && !font.empty()) path = Resolve("");
    if (path.empty() && font.empty() && warned_.insert("").second)
        Log::Error("the default font '" + defaultPath_ + "' does not open; text will not be drawn");
    return resolved_[font] = path;
}

void FontLibrary::Trim() {
    // Every open size holds two font objects and their caches; text that scales in an
    // animation asks for many sizes, so the least recently used ones are closed. Called only
    // where no face of an earlier call is still in use.
    while (open_.size() > kOpenSizes) {
        // A plain scan for the smallest use count. Entries that failed to open count towards the
        // limit and age like the others.
        auto oldest = open_.begin();
        for (auto it = open_.begin(); it != open_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        if (oldest->second.ttf) TTF_CloseFont(oldest->second.ttf);
        open_.erase(oldest);
    }
}

// Null when either library cannot open the file; the empty entry stays so that it is not retried
// at every call. Runs holds the main face's pointer while it opens the fallback, so `open_` must
// keep its elements in place when one is added.
FontLibrary::Face* FontLibrary::Open(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    auto it = open_.find(key);
    if (it == open_.end()) {
        Face f;
        f.ttf = TTF_OpenFont(path.c_str(), pixelSize);
        f.glyphs = GlyphFace::Open(freetype_, path, pixelSize);
        if (!f.ttf || !f.glyphs) {
            if (f.ttf) TTF_CloseFont(f.ttf);
            f = Face{};
        }
        it = open_.emplace(key, std::move(f)).first;
    }
    it->second.lastUse = ++uses_;
    return it->second.ttf ? &it->second : nullptr;
}

// The font stays the library's: callers must not close it or keep it past a later call, which may
// trim it.
TTF_Font* FontLibrary::Get(const std::string& font, int pixelSize) {
    Trim();
    const std::string& path = Resolve(font);
    if (path.empty()) return nullptr;
    Face* f = Open(path, pixelSize);
    return f ? f->ttf : nullptr;
}

const std::vector<FontLibrary::Run>& FontLibrary::Runs(const std::string& font, int pixelSize,
                                                       const std::string& line) {
    runs_.clear();
    Trim();
    const std::string& path = Resolve(font);
    Face* main = path.empty() ? nullptr : Open(path, pixelSize);
    if (!main) return runs_;
    Face* other = nullptr;
    // One failure turns the fallback off for good, at every size, so the warning comes once.
    if (fallbackOk_ && !fallbackPath_.empty() && fallbackPath_ != path) {
        other = Open(fallbackPath_, pixelSize);
        if (!other) {
            fallbackOk_ = false;
            Log::Warning("the fallback font '" + fallbackPath_ +
                         "' does not open; letters the main font lacks show as boxes");
        }
    }
    // Broken UTF-8 is drawn with replacement characters rather than read past its end.
    std::string valid;
    const std::string* text = &line;
    // The checked utf8::next below throws on broken input, so the text is repaired first; `valid`
    // is filled only when needed.
    if (utf8::find_invalid(line.begin(), line.end()) != line.end()) {
        utf8::replace_invalid(line.begin(), line.end(), std::back_inserter(valid));
        text = &valid;
    }
    if (!other) {
        runs_.push_back({main->ttf, main->glyphs.get(), *text});
        return runs_;
    }
    // Glyphs both fonts have (spaces, digits, punctuation) stay with the run they are in.
    auto it = text->begin();
    Face* current = nullptr;
    while (it != text->end()) {
        auto start = it;
        Uint32 cp = utf8::next(it, text->end());
        // The run changes only when its font lacks the letter and the other has it; a letter
        // neither has stays where it is. If the main font lacks Latin letters and both have spaces
        // and digits, Persian text followed by " abc 12" gives two runs: the Persian with its
        // space, then "abc 12".
        Face* f = current ? current : main;
        bool inMain = TTF_GlyphIsProvided32(main->ttf, cp) != 0;
        if (!inMain && TTF_GlyphIsProvided32(other->ttf, cp)) {
            f = other;
        } else if (inMain && f == other && !TTF_GlyphIsProvided32(other->ttf, cp)) {
            f = main;
        }
        if (f != current) {
            runs_.push_back({f->ttf, f->glyphs.get(), {}});
            current = f;
        }
        runs_.back().text.append(start, it);
    }
    return runs_;
}

// The runs point into open faces, so nothing here may trim between Runs and the last AppendRun.
const GlyphLine& FontLibrary::LayOut(const std::string& font, int pixelSize, const std::string& line) {
    line_ = GlyphLine{};
    const auto& runs = Runs(font, pixelSize, line);
    // Runs of different fonts share one baseline, the lowest their ascents need.
    int ascent = 0;
    // With ascents 20 and 16 and heights 26 and 24, the second run sits 4 lower and ends at 4 + 24
    // = 28, so the line is 28 high, more than either font alone.
    for (const auto& r : runs) ascent = std::max(ascent, TTF_FontAscent(r.font));
    for (const auto& r : runs)
        line_.height = std::max(line_.height, ascent - TTF_FontAscent(r.font) + TTF_FontHeight(r.font));
    long pen = 0;
    for (const auto& r : runs) AppendRun(line_, pen, *r.glyphs, r.text, ascent);
    CloseLine(line_, pen);
    return line_;
}

}  // namespace engine::sdl
