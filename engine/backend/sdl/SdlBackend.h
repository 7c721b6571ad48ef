// The window back end: an SDL2 window and renderer, SDL2_ttf text, SDL2_image art (SVG and
// PNG) and OpenAL Soft sound. Only this folder includes SDL or OpenAL; the game sees the
// engine::Backend interface.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/WindowPlacement.h"
#include "engine/runtime/Backend.h"

namespace engine {

struct SdlOptions {
    // Window size in screen points; the engine sees the drawable size in pixels (high DPI).
    int width = 540, height = 960;
    bool fullscreen = false;  // desktop fullscreen; Alt+Return toggles it at run time
    // Instead of width x height: the remembered place when it is still wholly on a display,
    // else the largest fitAspectW:fitAspectH window that fits the primary display's usable
    // area with its title bar and borders.
    bool fitToDisplay = false;
    std::optional<WindowRect> remembered;
    int fitAspectW = 9, fitAspectH = 16;
    bool hidden = false;  // never shown (screenshots, tests)
    std::string title;    // empty: AppIdentity::displayName
    // The Persian font. Empty: the "render.font" setting, else Noto Naskh Arabic.
    std::string fontPath;
    bool vsync = true;  // frames are capped at 120 per second (without vsync, or where it does not wait)
    // The renderer: by default the accelerated one, unless its OpenGL is itself a software
    // rasteriser (Mesa's llvmpipe on a machine without a GPU; on Linux told from the absence
    // of a GPU device before any GL driver loads), where SDL's software renderer
    // draws the game many times faster and in far less memory. `software` forces the software
    // renderer, `accelerated` the accelerated one whatever it runs on.
    bool software = false;
    bool accelerated = false;
    // The software renderer redraws only what changed since the last frame; this draws every
    // frame whole instead (to compare, or to rule the partial redraw out when a frame looks wrong).
    bool wholeFrames = false;
    // Frames slow down at rest, for a game run on the clock (not for a fixed count of frames):
    // after a frame that showed nothing new the next waits up to 1/8 s for input, and with no
    // input for a second, frames that redraw a little (things drifting on their own) come 30
    // times a second. Input ends a wait at once.
    bool restPacing = false;
    // Rasterised art is kept in the cache folder (Paths::CacheFolder()/art) and read back by
    // later runs instead of rasterised again.
    bool artStore = false;
};

// Opens the window. Throws std::runtime_error with SDL's message when no window or renderer
// can be made. Sound falls back to a silent device (with a log line) when OpenAL has none.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options = {});

// The window's place and size out of full screen, and whether it is in full screen now; nothing
// for other back ends.
std::optional<WindowState> CurrentWindowState(Backend& backend);

// Writes the last frame drawn by an SDL back end as a PNG. False (with a log line) when the
// back end is not an SDL one, nothing was drawn yet, or the file cannot be written.
bool SaveScreenshot(Backend& backend, const std::filesystem::path& png);

// Seconds the last Draw took on the clock (building the draw lists, drawing, presenting),
// without the frame cap's sleep; 0 for other back ends. For benchmarks and developer overlays.
double LastDrawSeconds(Backend& backend);

// The share of the window's pixels the last frame redrew (1 for a whole frame, 0 for other
// back ends).
double LastRedrawnShare(Backend& backend);

// How many times art was rasterised (an SVG at a size, a PNG decoded, a nine-slice composed)
// since the back end opened, and the most times any one piece of art was; 0 for other back
// ends. For benchmarks: a steady frame rasterises nothing.
struct ArtWork {
    int rasterisations = 0;
    int mostForOneArt = 0;
    int fromStore = 0;  // art read back from the cache folder instead (SdlOptions::artStore)
    int svgParses = 0;  // SVG documents parsed (once each at most)
    int remade = 0;     // art made again at a size it had been made at (let go, then wanted back)
};
ArtWork ArtWorkDone(Backend& backend);

// Draws each line (text in display order, as a label hands it to the back end) with the
// game's fonts, black on white and cropped to its ink with a small margin, into
// `outDir`/00001.png, 00002.png, … Needs no window. False with `error` set when the folder
// or a file cannot be written or no font opens.
bool RenderTextLines(const std::vector<std::string>& lines, int pixelSize,
                     const std::filesystem::path& outDir, std::string& error);

}  // namespace engine
