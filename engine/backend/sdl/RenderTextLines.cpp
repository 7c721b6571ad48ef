// Text lines drawn to PNG files through the same font path the window's labels use, for
// designers checking texts and for the render comparison test.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlBackend.h"

namespace engine {

namespace {

// Lays out each string, draws it in black, finds the pixels that carry ink and copies that box
// onto a white page with a margin, saved as a numbered PNG. RenderTextLines prepares the folder,
// SDL_ttf and the fonts, then hands the lines to WriteLine one by one. It stops at the first
// failure with the reason in error, and pages already written stay on disk.
constexpr int kMargin = 4;

// The smallest box holding every pixel with ink, or an empty box.
SDL_Rect InkBox(const SDL_Surface* s) {
    // Starts inside out, so the first inked pixel sets all four bounds; x1 still at -1 after the
    // scan means there was no ink.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    // Both bounds are inclusive: ink in columns 3 to 7 is 5 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool WriteLine(sdl::FontLibrary& fonts, const std::string& line, int px, const std::filesystem::path& file) {
    SDL_Surface* ink = sdl::DrawLine(fonts.LayOut("", px, line), SDL_Color{0, 0, 0, 255});
    SDL_Rect box = ink ? InkBox(ink) : SDL_Rect{0, 0, 0, 0};
    // A line without ink still gets a page, 8 by 8 pixels of plain white.
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, box.w + 2 * kMargin, box.h + 2 * kMargin, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    bool ok = page != nullptr;
    if (ok) {
        SDL_FillRect(page, nullptr, 0xFFFFFFFFu);
        if (ink && box.w > 0) {
            SDL_SetSurfaceBlendMode(ink, SDL_BLENDMODE_BLEND);
            SDL_Rect at{kMargin, kMargin, box.w, box.h};
            SDL_BlitSurface(ink, &box, page, &at);
        }
        ok = IMG_SavePNG(page, file.string().c_str()) == 0;
        SDL_FreeSurface(page);
    }
    if (ink) SDL_FreeSurface(ink);
    return ok;
}

}  // namespace

bool RenderTextLines(const std::vector<std::string>& lines, int pixelSize,
                     const std::filesystem::path& outDir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = "cannot make the folder " + outDir.string() + ": " + ec.message();
        return false;
    }
    bool startedTtf = false;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf could not start: ") + TTF_GetError();
            return false;
        }
        // Only a start made here is undone at the end, so a caller already using SDL_ttf keeps it
        // running.
        startedTtf = true;
    }
    IMG_Init(IMG_INIT_PNG);
    bool ok = true;
    {
        // The enclosing block destroys the font library before TTF_Quit, since fonts must not be
        // closed after SDL_ttf has shut down.
        auto fonts = sdl::FontLibrary::FromSettings();
        if (!fonts->Get("", pixelSize)) {
            error = "the font '" + fonts->defaultPath() + "' does not open";
            ok = false;
        }
        for (size_t i = 0; ok && i < lines.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%05zu.png", i + 1);
            if (!WriteLine(*fonts, lines[i], pixelSize, outDir / name)) {
                error = "cannot write " + (outDir / name).string() + ": " + IMG_GetError();
                ok = false;
            }
        }
    }
    if (startedTtf) TTF_Quit();
    return ok;
}

}  // namespace engine
