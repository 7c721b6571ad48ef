/*
 * Answers questions about text size, contrast, shape marks and motion from a copy in memory that
 * is filled from the save store on first use. Each setter changes that copy and then writes the
 * store, so getters see the new value without another read.
 */
#include "presentation/Access.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/ui/Text.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"

namespace harfriz {

namespace {

// The settings as read from the store, once per engine.
struct AccessState {
    bool loaded = false;
    int textScale = 100;
    bool highContrast = false, shapeMarks = false, reducedMotion = false;
};

// Both stored and requested sizes pass through here, so the copy in memory holds only offered
// sizes: 125 stays 125, while 110 becomes 100.
int Known(int percent) {
    const auto& s = Access::kTextScales;
    return std::find(std::begin(s), std::end(s), percent) != std::end(s) ? percent : 100;
}

AccessState& State() {
    AccessState& a = engine::Context::Get().State<AccessState>();
    if (!a.loaded) {
        a.loaded = true;
        a.textScale = Known(SaveRead::Int(Access::kTextScaleKey, 100));
        a.highContrast = SaveRead::Bool(Access::kHighContrastKey, false);
        a.shapeMarks = SaveRead::Bool(Access::kShapeMarksKey, false);
        a.reducedMotion = SaveRead::Bool(Access::kReducedMotionKey, false);
    }
    return a;
}

}  // namespace

int Access::TextScale() {
    return State().textScale;
}
bool Access::HighContrast() {
    return State().highContrast;
}
bool Access::ShapeMarks() {
    return State().shapeMarks;
}
bool Access::ReducedMotion() {
    return State().reducedMotion;
}

void Access::SetTextScale(int percent) {
    State().textScale = Known(percent);
    // Stores the size after the check, not the raw argument, so the store and the labels agree.
    ORVEXAPI::SetInt(kTextScaleKey, State().textScale);
    Apply();
}
void Access::SetHighContrast(bool on) {
    State().highContrast = on;
    ORVEXAPI::SetBool(kHighContrastKey, on);
}
void Access::SetShapeMarks(bool on) {
    State().shapeMarks = on;
    ORVEXAPI::SetBool(kShapeMarksKey, on);
}
void Access::SetReducedMotion(bool on) {
    State().reducedMotion = on;
    ORVEXAPI::SetBool(kReducedMotionKey, on);
}

int Access::NextTextScale() {
    const auto& s = kTextScales;
    // The search succeeds because TextScale() is always one of the offered sizes. From 125 the
    // next is 150; from 150 the following position is the end, so it returns 100.
    const int* at = std::find(std::begin(s), std::end(s), TextScale());
    return at + 1 < std::end(s) ? *(at + 1) : s[0];
}

void Access::Apply() {
    engine::ui::Text::SetScale(static_cast<float>(TextScale()) / 100);
}

float Access::MotionTime(float seconds) {
    // Caps the time and never lengthens it: 0.4 s becomes 0.1 s, but 0.05 s stays.
    return ReducedMotion() ? std::min(seconds, 0.1f) : seconds;
}

}  // namespace harfriz
