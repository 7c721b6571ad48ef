// Where a desktop window opens: the largest window of a given shape that fits a display's
// usable area with its title bar and borders, or the place the player left it last time
// (kept in "window.json" in the data folder), as long as that is still wholly on screen.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;  // the client area, in screen points
    bool operator==(const WindowRect&) const = default;
};

// The frame a window manager draws around the client area.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

struct WindowState {
    WindowRect rect;
    bool fullscreen = false;
};

// The largest client area of aspect aspectW:aspectH whose frame fits `usable`, centred in it.
// Never smaller than 1x1.
WindowRect FitWindow(const WindowRect& usable, const WindowBorders& borders, int aspectW, int aspectH);

// Whether the client area with its frame lies wholly inside `usable`.
bool FitsInside(const WindowRect& client, const WindowBorders& borders, const WindowRect& usable);

// The remembered place when it still fits; the remembered size centred when only the place
// is off; else FitWindow.
WindowRect PlaceWindow(const std::optional<WindowRect>& remembered, const WindowRect& usable,
                       const WindowBorders& borders, int aspectW, int aspectH);

// The state file: DataFolder()/window.json unless another path is given. Loading a missing
// file gives nothing; a damaged one gives nothing with a warning (the window then opens at
// the fitted size). Saving writes atomically and logs a failure instead of throwing.
std::filesystem::path WindowStateFile();
std::optional<WindowState> LoadWindowState(const std::filesystem::path& file = WindowStateFile());
void SaveWindowState(const WindowState& state, const std::filesystem::path& file = WindowStateFile());

}  // namespace engine
