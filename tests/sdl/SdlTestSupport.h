// Shared set-up for the window back end's tests: SDL's offscreen driver and OpenAL's null
// output unless the environment chose otherwise, a temporary data folder and a temporary
// assets folder searched before the game's own, and PNG pixel reading.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "tests/platform/TempDataFolder.h"

namespace harfriz_test {

inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

// A window of that size that is never shown.
inline engine::SdlOptions HiddenWindow(int width, int height) {
    engine::SdlOptions o;
    o.hidden = true;
    o.width = width;
    o.height = height;
    return o;
}

// A folder of test-made assets, looked up before the game's assets.
class TempAssets {
  public:
    TempAssets() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("harfriz-sdl-assets-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        engine::Paths::SetAssetsFolderOverride(path_);
    }
    ~TempAssets() {
        engine::Paths::SetAssetsFolderOverride({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    void Write(const std::string& relative, const std::string& content) const {
        auto p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// An opaque PNG read back as RGB, y counted from the top row.
class Png {
  public:
    explicit Png(const std::filesystem::path& p) {
        SDL_Surface* raw = IMG_Load(p.string().c_str());
        if (raw) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
            SDL_FreeSurface(raw);
        }
    }
    ~Png() {
        if (s_) SDL_FreeSurface(s_);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_ ? s_->w : 0; }
    int height() const { return s_ ? s_->h : 0; }
    SDL_Color At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch;
        const Uint8* px = row + x * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    // At a point in the engine's screen pixels (origin bottom-left, y up).
    SDL_Color AtScreen(float x, float y) const {
        return At(static_cast<int>(x), height() - 1 - static_cast<int>(y));
    }

  private:
    SDL_Surface* s_ = nullptr;
};

inline bool Near(SDL_Color c, int r, int g, int b, int tol = 40) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

// Saves what the window shows as `dir`/`name`, and a copy into HARFRIZ_SCREENSHOT_DIR when
// that is set (the screenshots in docs/). False when either fails.
inline bool SaveShot(engine::Engine& e, const std::filesystem::path& dir, const std::string& name) {
    auto file = dir / name;
    if (!engine::SaveScreenshot(e.backend(), file)) return false;
    if (const char* out = std::getenv("HARFRIZ_SCREENSHOT_DIR"); out && *out) {
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        std::filesystem::copy_file(file, std::filesystem::path(out) / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return true;
}

// A left-button mouse event as SDL reports it, at screen pixels with y up in a window of
// `height` pixels (SDL's window coordinates have y down).
inline void PushMouse(Uint32 type, float sx, float sy, int height) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(sx), y = height - 1 - static_cast<int>(sy);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    SDL_PushEvent(&e);
}

}  // namespace harfriz_test
