// The window back end draws shaped Persian exactly as the game shaped it. Each text is drawn
// through the game's label path (the shaper, then the back end's text drawing) and compared
// with a reference drawn from HarfBuzz's full right-to-left Arabic shaping of the logical text
// in the same font, rasterised the same way. Texts where the game's shaper deliberately
// leaves lam and alef unjoined are left out: HarfBuzz makes the lam-alef ligature there.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>
#include <utf8.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/backend/sdl/GlyphLine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Paths.h"
#include "presentation/Farsi.h"
#include "tests/platform/TempDataFolder.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using namespace engine::sdl;

namespace {

const char* kNaskh = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
constexpr int kPx = 48;
constexpr int kMargin = 4;  // the tool's margin around the ink

bool IsLatinOrDigit(char32_t c) {
    return c < 0x80 && std::isalnum(static_cast<int>(c));
}

// Logical text cut into right-to-left and left-to-right (Latin letters, Western digits) runs,
// each shaped by HarfBuzz in its direction, runs laid out right to left.
GlyphLine Reference(GlyphFace& face, hb_font_t* font, const std::string& logical, int baseline, int height) {
    std::vector<std::pair<bool, std::u32string>> runs;  // (left to right, text)
    for (auto it = logical.begin(); it != logical.end();) {
        char32_t c = utf8::next(it, logical.end());
        bool ltr = IsLatinOrDigit(c);
        if (runs.empty() || runs.back().first != ltr) runs.push_back({ltr, {}});
        runs.back().second += c;
    }
    GlyphLine line;
    line.height = height;
    long pen = 0;
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(r->second.data()),
                            static_cast<int>(r->second.size()), 0, -1);
        hb_buffer_set_direction(buf, r->first ? HB_DIRECTION_LTR : HB_DIRECTION_RTL);
        hb_buffer_set_script(buf, r->first ? HB_SCRIPT_LATIN : HB_SCRIPT_ARABIC);
        hb_buffer_set_language(buf, hb_language_from_string(r->first ? "en" : "fa", -1));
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
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (size_t i = 0; i < a.v.size(); ++i) n += std::abs(a.v[i] - b.v[i]) > 8;
    return n;
}

bool JoinsLamAlef(const std::u32string& s) {
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == 0x0644 &&
            (s[i + 1] == 0x0627 || s[i + 1] == 0x0622 || s[i + 1] == 0x0623 || s[i + 1] == 0x0625))
            return true;
    return false;
}

void CollectStrings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        for (const auto& v : j) CollectStrings(v, out);
    }
}

std::vector<std::string> ShippedAndSampledTexts() {
    std::vector<std::string> texts = {
        // The game's own captions that carry joins and breaks worth checking.
        "انگشتت را روی حرف‌های یک ردیف یا یک ستون بکش و کلمه‌های مرحله را پیدا کن",
        "کلمه‌های اضافه جمع می‌شوند؛ هر ده کلمه سکه می‌دهد",
        "بازی متوقف شد؛ هر وقت آماده بودید ادامه دهید",
        "حرف‌ریز",
        "مرحله ۱۲ از فصل بهار",
        "یادآوری‌ها",
        "صدای بازی"};
    for (const char* file : {"levels/levels.json", "tunables.json"}) {
        std::ifstream in(Paths::FindAsset(file));
        CollectStrings(nlohmann::json::parse(in, nullptr, true, true), texts);
    }
    std::ifstream words(Paths::FindAsset("words.txt"));
    std::string w;
    for (int i = 0; std::getline(words, w); ++i)
        if (i % 1500 == 0) texts.push_back(w);  // a spread of about 220 words
    return texts;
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
    for (const auto& t : ShippedAndSampledTexts()) {
        if (t.empty() || t.find('\n') != std::string::npos) continue;
        std::u32string u = utf8::utf8to32(t);
        bool drawable = !JoinsLamAlef(u);
        for (char32_t c : u) drawable = drawable && !(c < 0x80 && std::isalpha(static_cast<int>(c)));
        if (!drawable) continue;
        logical.push_back(t);
        shown.push_back(harfriz::Farsi::ToFarsi(t));
    }
    ASSERT_GT(logical.size(), 300u);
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
