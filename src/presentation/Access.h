// The player's settings for reading and motion, kept in the save store beside the sound
// switches and applied at once: the text size of every label, a high-contrast look, marks
// that tell the board's states apart by shape as well as colour, and reduced motion (no
// shakes, no flying letters, no ambient movement, short fades). The store holds them under
// "ui.textScale" (100, 125 or 150), "ui.highContrast", "ui.shapeMarks" and
// "ui.reducedMotion"; what reads them asks here every time (the values are kept in memory),
// so a change shows in the next frame.
#pragma once

namespace harfriz {

class Access {
  public:
    static constexpr const char* kTextScaleKey = "ui.textScale";
    static constexpr const char* kHighContrastKey = "ui.highContrast";
    static constexpr const char* kShapeMarksKey = "ui.shapeMarks";
    static constexpr const char* kReducedMotionKey = "ui.reducedMotion";
    // The text sizes offered, in per cent; a stored value not among them reads as 100.
    static constexpr int kTextScales[] = {100, 125, 150};

    static int TextScale();
    static bool HighContrast();
    static bool ShapeMarks();
    static bool ReducedMotion();

    // Each stores the value and applies it (the labels' size at once).
    static void SetTextScale(int percent);
    static void SetHighContrast(bool on);
    static void SetShapeMarks(bool on);
    static void SetReducedMotion(bool on);
    // The next size of kTextScales after the current one, round to the first.
    static int NextTextScale();

    // Hands the stored text size to the engine's labels (a scene's start calls it).
    static void Apply();
    // How long a fade or a window's motion of `seconds` lasts now (shortened with reduced
    // motion).
    static float MotionTime(float seconds);
};

}  // namespace harfriz
