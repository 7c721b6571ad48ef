/*
 * Computes the client rectangle a window opens with and keeps it between runs in a small JSON
 * file. PlaceWindow tries the remembered rectangle, then its size centred, and falls back to
 * FitWindow; FitsInside judges the first two. Rectangles describe the client area, so the borders
 * are added or taken off wherever one is compared with the usable area. Loading and saving turn
 * the errors they catch into warnings.
 */
#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Paths.h"

namespace engine {

WindowRect FitWindow(const WindowRect& usable, const WindowBorders& borders, int aspectW, int aspectH) {
    // At least 1, even when the borders are larger than the usable area.
    const int availW = std::max(1, usable.w - borders.left - borders.right);
    const int availH = std::max(1, usable.h - borders.top - borders.bottom);
    // Whole points: the height from the width when the width is the tighter side.
    int h = availH;
    // The product is taken in long long because it can overflow int. For 1000x800 available at
    // 16:9, 800 high would need 1422 wide, which is too much, so the width becomes 1000 and the
    // height 562. Both aspect numbers must be non-zero.
    int w = static_cast<int>(static_cast<long long>(h) * aspectW / aspectH);
    if (w > availW) {
        w = availW;
        h = static_cast<int>(static_cast<long long>(w) * aspectH / aspectW);
    }
    // Integer division can round a side down to 0: one point of height at 9:16 gives 9 / 16 = 0.
    w = std::max(1, w);
    h = std::max(1, h);
    WindowRect r;
    r.w = w;
    r.h = h;
    r.x = usable.x + borders.left + (availW - w) / 2;
    r.y = usable.y + borders.top + (availH - h) / 2;
    return r;
}

bool FitsInside(const WindowRect& c, const WindowBorders& b, const WindowRect& u) {
    return c.w > 0 && c.h > 0 && c.x - b.left >= u.x && c.y - b.top >= u.y &&
           c.x + c.w + b.right <= u.x + u.w && c.y + c.h + b.bottom <= u.y + u.h;
}

WindowRect PlaceWindow(const std::optional<WindowRect>& remembered, const WindowRect& usable,
                       const WindowBorders& borders, int aspectW, int aspectH) {
    if (remembered) {
        if (FitsInside(*remembered, borders, usable)) return *remembered;
        WindowRect centred = *remembered;
        // For a size too large for the area the difference is negative and the result sticks out;
        // the check below then rejects it.
        centred.x = usable.x + borders.left + (usable.w - borders.left - borders.right - centred.w) / 2;
        centred.y = usable.y + borders.top + (usable.h - borders.top - borders.bottom - centred.h) / 2;
        if (FitsInside(centred, borders, usable)) return centred;
    }
    return FitWindow(usable, borders, aspectW, aspectH);
}

std::filesystem::path WindowStateFile() {
    return Paths::DataFolder() / "window.json";
}

std::optional<WindowState> LoadWindowState(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const nlohmann::json j = ParseJsonText(text);
        WindowState s;
        // at() throws when a key is absent, so the four numbers are required, while "fullscreen"
        // may be left out.
        s.rect.x = j.at("x").get<int>();
        s.rect.y = j.at("y").get<int>();
        s.rect.w = j.at("width").get<int>();
        s.rect.h = j.at("height").get<int>();
        s.fullscreen = j.value("fullscreen", false);
        // Thrown to reach the handler below, so a bad size ends like bad JSON: a warning and no
        // state.
        if (s.rect.w <= 0 || s.rect.h <= 0) throw std::runtime_error("the size is not positive");
        return s;
    } catch (const std::exception& e) {
        Log::Warning("window: " + file.string() + " cannot be read (" + e.what() +
                     "); the window opens at its fitted size");
        return std::nullopt;
    }
}

void SaveWindowState(const WindowState& s, const std::filesystem::path& file) {
    const nlohmann::json j = {{"x", s.rect.x},
                              {"y", s.rect.y},
                              {"width", s.rect.w},
                              {"height", s.rect.h},
                              {"fullscreen", s.fullscreen}};
    try {
        WriteFileAtomic(file, j.dump(2) + "\n");
    } catch (const std::exception& e) {
        Log::Warning("window: its size and place could not be saved: " + std::string(e.what()));
    }
}

}  // namespace engine
