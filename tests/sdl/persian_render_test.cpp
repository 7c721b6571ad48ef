// The game draws Persian as full bidi and shaping draw it. Each text is drawn through the
// game's label path (the shaper, then the back end's text drawing) and compared with a
// reference made from the logical text alone: FriBidi's levels and visual order of runs, each
// run shaped by HarfBuzz in its direction in the same font, rasterised the same way. Every
// shipped text takes part: the string tables, the level data, the tunables and a spread of
// the dictionary. Left out are lines with Latin letters or a sign the Naskh font lacks (the
// game draws those in its fallback font), lines with combining marks (drawn glyph by glyph,
// marks get no positioning; the string tables hold none), and lines with lam-alef or brackets:
// the font's own shaping draws its lam-alef ligature and its right-to-left brackets with other
// glyphs than the Unicode presentation forms the game draws (the farsi tests pin the code
// points of those lines).
#include <SDL2/SDL_ttf.h>
#include <fribidi.h>
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>
#include <utf8.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <regex>

#include "engine/backend/sdl/GlyphLine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Paths.h"
#include "presentation/Farsi.h"
#include "tests/platform/TempDataFolder.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// Only the reference opens this file by name. RenderTextLines is given no font, so the comparison
// holds only as long as the back end draws with the same face.
const char* kNaskh = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
constexpr int kPx = 48;
constexpr int kMargin = 4;  // the tool's margin around the ink

bool RightToLeft(const std::u32string& u) {
    for (char32_t c : u) {
        FriBidiCharType t = fribidi_get_bidi_type(c);
        if (FRIBIDI_IS_LETTER(t) && FRIBIDI_IS_RTL(t)) return true;
    }
    return false;
}

// The logical text's runs in visual order, from FriBidi, each as (right to left, text).
std::vector<std::pair<bool, std::u32string>> VisualRuns(const std::u32string& u) {
    const auto n = static_cast<FriBidiStrIndex>(u.size());
    std::vector<FriBidiChar> chars(u.begin(), u.end());
    std::vector<FriBidiCharType> types(u.size());
    std::vector<FriBidiBracketType> brackets(u.size());
    std::vector<FriBidiLevel> levels(u.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType dir = RightToLeft(u) ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    EXPECT_NE(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()), 0);
    std::vector<FriBidiStrIndex> map(u.size());
    std::iota(map.begin(), map.end(), 0);
    EXPECT_NE(fribidi_reorder_line(0, types.data(), n, 0, dir, levels.data(), nullptr, map.data()), 0);
    std::vector<std::pair<bool, std::u32string>> runs;
    size_t i = 0;
    while (i < map.size()) {
        const bool rtl = FRIBIDI_LEVEL_IS_RTL(levels[static_cast<size_t>(map[i])]);
        size_t j = i + 1;
        while (j < map.size() && levels[static_cast<size_t>(map[j])] == levels[static_cast<size_t>(map[i])] &&
               map[j] == map[j - 1] + (rtl ? -1 : 1))
            ++j;
        auto first = static_cast<size_t>(std::min(map[i], map[j - 1]));
        runs.push_back({rtl, u.substr(first, j - i)});
        i = j;
    }
    return runs;
}

// The runs laid out left to right, each shaped by HarfBuzz in its own direction.
GlyphLine Reference(GlyphFace& face, hb_font_t* font, const std::string& logical, int baseline, int height) {
    GlyphLine line;
    line.height = height;
    long pen = 0;
    for (const auto& [rtl, text] : VisualRuns(utf8::utf8to32(logical))) {
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()),
                            static_cast<int>(text.size()), 0, -1);
        hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_language(buf, hb_language_from_string("fa", -1));
        hb_buffer_guess_segment_properties(buf);
        hb_shape(font, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        long x26 = pen;
        for (unsigned i = 0; i < n; ++i) {
            const auto& g = face.GetIndex(info[i].codepoint);
            int x = RoundPixels(x26 + pos[i].x_offset);
            int y = baseline - RoundPixels(pos[i].y_offset);
            if (g.width > 0 || g.advance > 0) line.glyphs.push_back({&g, x, y});
            x26 += pos[i].x_advance;
        }
        pen = x26;
        hb_buffer_destroy(buf);
    }
    CloseLine(line, pen);
    return line;
}

// Ink coverage (0 … 255) cropped to its box, with the tool's margin.
struct Ink {
    int w = 0, h = 0;
    std::vector<int> v;
    int At(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};

Ink Crop(const std::vector<int>& full, int fw, int fh) {
    int x0 = fw, y0 = fh, x1 = -1, y1 = -1;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            if (full[static_cast<size_t>(y) * fw + x] > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    Ink ink;
    if (x1 < 0) return ink;
    ink.w = x1 - x0 + 1 + 2 * kMargin;
    ink.h = y1 - y0 + 1 + 2 * kMargin;
    ink.v.assign(static_cast<size_t>(ink.w) * ink.h, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            ink.v[static_cast<size_t>(y - y0 + kMargin) * ink.w + (x - x0 + kMargin)] =
                full[static_cast<size_t>(y) * fw + x];
    return ink;
}

Ink FromSurface(SDL_Surface* s) {
    std::vector<int> a(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            a[static_cast<size_t>(y) * s->w + x] = static_cast<int>(
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >>
                24);
    return Crop(a, s->w, s->h);
}

Ink FromPng(const harfriz_test::Png& png) {
    std::vector<int> a(static_cast<size_t>(png.width()) * png.height());
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            a[static_cast<size_t>(y) * png.width() + x] = 255 - png.At(x, y).r;
    return Crop(a, png.width(), png.height());
}

// Pixels whose coverage differs by more than a rounding step.
int Differences(const Ink& a, const Ink& b) {
    // A size mismatch gives -1, which keeps it apart from 0 for equal pictures and stops the loop
    // from reading past the smaller one. In the loop a difference of 8 still passes and 9 counts.
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (size_t i = 0; i < a.v.size(); ++i) n += std::abs(a.v[i] - b.v[i]) > 8;
    return n;
}

bool DrawnWithOtherGlyphs(const std::u32string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c == U'(' || c == U')' || c == U'[' || c == U']' || c == 0x00AB || c == 0x00BB || c == 0x00D7)
            return true;
        if (c == 0x0644 && i + 1 < s.size() &&
            (s[i + 1] == 0x0627 || s[i + 1] == 0x0622 || s[i + 1] == 0x0623 || s[i + 1] == 0x0625))
            return true;
    }
    return false;
}

bool HasCombiningMark(const std::u32string& s) {
    for (char32_t c : s)
        if (fribidi_get_bidi_type(c) == FRIBIDI_TYPE_NSM) return true;
    return false;
}

// It walks nested arrays and objects and keeps only string values. Object keys, numbers and
// booleans are left out.
void CollectStrings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        for (const auto& v : j) CollectStrings(v, out);
    }
}

// Every line of the shipped texts, a spread of the dictionary and the lines that once came
// out wrong. Placeholders of the string tables get numbers, as the game fills them.
std::vector<std::string> ShippedAndSampledTexts(size_t& fromTables) {
    std::vector<std::string> texts = {
        "لاله",
        "کلاغ",
        "گیلاس",
        "طلایی",
        "شکلات",
        "لآ",
        "الأ",
        "فلإ",
        "جایزه امروز را گرفته‌ای. فردا دوباره سر بزن!",
        "این مرحله باز نشد. لطفا دوباره امتحان کن.",
        "سلام! خوش آمدی",
        "(پوشه)",
        "«سلام»",
        "۱۲:۲۰",
        "فصل 3",
        "فصل ۳",
        "میهمان.123456",
        "۳:۰۵ مانده",
        "کلمه‌های اضافه جمع می‌شوند؛ هر ده کلمه سکه می‌دهد",
        "حرف‌ریز",
        "یادآوری‌ها"};
    std::vector<std::string> tables;
    for (const char* file : {"strings/fa.json", "strings/en.json"}) {
        std::ifstream in(Paths::FindAsset(file));
        CollectStrings(nlohmann::json::parse(in), tables);
    }
    static const std::regex kPlaceholder(R"(\{(\d+)\})");
    for (auto& t : tables) t = std::regex_replace(t, kPlaceholder, "۱۲");
    fromTables = tables.size();
    texts.insert(texts.begin(), tables.begin(), tables.end());
    for (const char* file : {"levels/levels.json", "tunables.json"}) {
        std::ifstream in(Paths::FindAsset(file));
        CollectStrings(nlohmann::json::parse(in, nullptr, true, true), texts);
    }
    std::ifstream words(Paths::FindAsset("words.txt"));
    std::string w;
    for (int i = 0; std::getline(words, w); ++i)
        if (i % 1500 == 0) texts.push_back(w);  // a spread of about 220 words
    // One entry per line, as labels draw them.
    std::vector<std::string> lines;
    size_t tableLines = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::stringstream in(texts[i]);
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
            if (i < fromTables) ++tableLines;
        }
    }
    fromTables = tableLines;
    return lines;
}

}  // namespace

TEST(PersianRender, EveryTextMatchesFullShapingOfItsLogicalForm) {
    harfriz_test::TempDataFolder data;
    ASSERT_EQ(TTF_Init(), 0);
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    auto face = GlyphFace::Open(lib, kNaskh, kPx);
    ASSERT_NE(face, nullptr);
    hb_font_t* font = hb_ft_font_create_referenced(face->face());
    hb_ft_font_set_load_flags(font, FT_LOAD_TARGET_LIGHT);

    std::vector<std::string> logical, shown;
    size_t fromTables = 0;
    std::vector<std::string> texts = ShippedAndSampledTexts(fromTables);
    int tableLinesDrawn = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        if (t.empty()) continue;
        std::u32string u = utf8::utf8to32(t);
        EXPECT_FALSE(i < fromTables && HasCombiningMark(u))
            << "'" << t << "': the string tables hold no marks";
        bool drawable = !HasCombiningMark(u) && !DrawnWithOtherGlyphs(u);
        for (char32_t c : u) drawable = drawable && !(c < 0x80 && std::isalpha(static_cast<int>(c)));
        if (!drawable) continue;
        tableLinesDrawn += i < fromTables;
        logical.push_back(t);
        shown.push_back(harfriz::Farsi::ToFarsi(t));
    }
    EXPECT_GT(tableLinesDrawn, 50);
    auto out = data.Path() / "lines";
    std::string error;
    ASSERT_TRUE(RenderTextLines(shown, kPx, out, error)) << error;

    int failures = 0;
    for (size_t i = 0; i < logical.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%05zu.png", i + 1);
        harfriz_test::Png png(out / name);
        ASSERT_TRUE(png.ok()) << name;
        GlyphLine ref = Reference(*face, font, logical[i], 2 * kPx, 3 * kPx);
        SDL_Surface* s = DrawLine(ref, SDL_Color{0, 0, 0, 255});
        ASSERT_NE(s, nullptr) << logical[i];
        Ink want = FromSurface(s);
        SDL_FreeSurface(s);
        int d = Differences(FromPng(png), want);
        if (d != 0 && ++failures <= 20)
            ADD_FAILURE() << "'" << logical[i] << "' (" << name << ") differs from its reference: "
                          << (d < 0 ? std::string("another size") : std::to_string(d) + " pixels");
    }
    EXPECT_EQ(failures, 0);
    hb_font_destroy(font);
    face.reset();
    FT_Done_FreeType(lib);
    TTF_Quit();
}
