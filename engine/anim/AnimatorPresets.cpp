// The ready-made controllers and the default window clips.
#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

namespace {

// Starts fast and settles: slope (v1 - v0) * 2 / duration at the start, flat at the end.
AnimationCurve EaseOut(float t0, float v0, float t1, float v1) {
    // In Evaluate this slope gives v0 + (v1 - v0) * (2s - s²), which never overshoots. For 0.8 to
    // 1 over 0.25 s the slope is 1.6 and the halfway value 0.95. The two times must differ.
    float slope = 2 * (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, 0, 0}});
}

}  // namespace

// The alpha is full at 0.2 s and its last key holds while the scale settles for another 0.05 s.
AnimationClip WindowClips::ScalePop() {
    AnimationClip c("WindowScalePop", 0.25f);
    c.Track(AnimatedProperty::ScaleX, EaseOut(0, 0.8f, 0.25f, 1))
        .Track(AnimatedProperty::ScaleY, EaseOut(0, 0.8f, 0.25f, 1))
        .Track(AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 0, 0.2f, 1));
    return c;
}

AnimationClip WindowClips::SlideFromBelow() {
    AnimationClip c("WindowSlideFromBelow", 0.3f);
    // The scale is tracked although it stays at 1, because Close leaves the window at scale 0.
    c.Track(AnimatedProperty::PositionY, EaseOut(0, -400, 0.3f, 0))
        .Track(AnimatedProperty::ScaleX, AnimationCurve::Constant(0, 0.3f, 1))
        .Track(AnimatedProperty::ScaleY, AnimationCurve::Constant(0, 0.3f, 1))
        .Track(AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 0, 0.2f, 1));
    return c;
}

AnimationClip WindowClips::Close() {
    // Two scale keys share this time and the sort keeps their given order, so the 0 key has to
    // come last. Halfway, at 0.1 s, the scale is 0.9; at 0.2 s Evaluate returns the last key's 0.
    constexpr float kEnd = 0.2f;
    // Linear 1 -> 0.8, then a step to 0 at the very end.
    AnimationCurve scale({{0, 1, -1, -1}, {kEnd, 0.8f, -1, 0}, {kEnd, 0, 0, 0}});
    AnimationClip c("WindowClose", kEnd);
    c.Track(AnimatedProperty::ScaleX, scale)
        .Track(AnimatedProperty::ScaleY, scale)
        .Track(AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 1, kEnd, 0))
        .Event(kEnd, "anim_OnClosed");
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Window(std::vector<AnimationClip> openClips,
                                                               AnimationClip closeClip) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter("show", AnimatorParameterType::Bool, 0);
    ctl->AddParameter("anim", AnimatorParameterType::Int, 0);

    float end = closeClip.length();
    // An event of this name before the end does not count, since closing is complete only on the
    // last frame.
    bool hasEndEvent =
        std::any_of(closeClip.events.begin(), closeClip.events.end(),
                    [&](const AnimationEvent& e) { return e.function == "anim_OnClosed" && e.time >= end; });
    if (!hasEndEvent) closeClip.Event(end, "anim_OnClosed");
    // Has to precede AddState, which copies the wrap mode into the state.
    closeClip.wrapMode = WrapMode::Once;

    // Added first, which makes it the default, and taken while closeClip still holds its tracks:
    // the clip is moved away below.
    ctl->AddState("Hidden", closeClip.Pose("WindowHidden", end));
    // Guarantees that "Open0", the target of the fallback transition, exists.
    if (openClips.empty()) openClips.push_back(WindowClips::ScalePop());
    for (size_t k = 0; k < openClips.size(); ++k) {
        openClips[k].wrapMode = WrapMode::Once;
        // The clips are moved out but the vector keeps its size, which is all the loops below use.
        ctl->AddState("Open" + std::to_string(k), std::move(openClips[k]));
    }
    ctl->AddState("Close", std::move(closeClip));

    // Close is a source as well because nothing leads from it back to Hidden: a closed window
    // rests in Close.
    for (const char* from : {"Hidden", "Close"}) {
        for (size_t k = 0; k < openClips.size(); ++k)
            ctl->AddTransition(from, "Open" + std::to_string(k))
                .If("show")
                .Equals("anim", static_cast<int>(k));
        // Must follow the numbered ones, as the first match wins. With two clips and "anim" 7,
        // both Equals fail and this one opens clip 0; placed first, it would take every opening.
        ctl->AddTransition(from, "Open0").If("show");  // a variant number without a clip
    }
    // No exit time, so hiding cuts an unfinished opening short. "anim" is not consulted while
    // open.
    for (size_t k = 0; k < openClips.size(); ++k)
        ctl->AddTransition("Open" + std::to_string(k), "Close").IfNot("show");
    return ctl;
}

std::shared_ptr<AnimatorController> AnimatorController::Window() {
    return Window({WindowClips::ScalePop(), WindowClips::SlideFromBelow()}, WindowClips::Close());
}

std::shared_ptr<AnimatorController> AnimatorController::Switch(const SwitchLook& look) {
    auto slide = [&](const char* name, float x0, float x1, Color c0, Color c1) {
        // Keeps the two key times apart, as EaseOut divides by the duration.
        float s = std::max(look.seconds, 0.001f);
        AnimationClip c(name, s);
        c.Track(look.knob, AnimatedProperty::PositionX, EaseOut(0, x0, s, x1));
        c.Track(look.background, AnimatedProperty::ColorR, AnimationCurve::Linear(0, c0.r, s, c1.r))
            .Track(look.background, AnimatedProperty::ColorG, AnimationCurve::Linear(0, c0.g, s, c1.g))
            .Track(look.background, AnimatedProperty::ColorB, AnimationCurve::Linear(0, c0.b, s, c1.b))
            .Track(look.background, AnimatedProperty::ColorA, AnimationCurve::Linear(0, c0.a, s, c1.a));
        return c;
    };
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter("on", AnimatorParameterType::Bool, 0);
    // The default state, left within the first step because the two transitions from it cover both
    // values of "on". Set "on" before that step to get the matching rest pose.
    ctl->AddEmptyState("Init");
    ctl->AddState("On", slide("SwitchOn", look.offX, look.onX, look.offColor, look.onColor));
    ctl->AddState("Off", slide("SwitchOff", look.onX, look.offX, look.onColor, look.offColor));
    // The first look is the rest pose, not an animation from the other side.
    ctl->AddTransition("Init", "On").If("on").StartAt(1);
    ctl->AddTransition("Init", "Off").IfNot("on").StartAt(1);
    ctl->AddTransition("Off", "On").If("on");
    ctl->AddTransition("On", "Off").IfNot("on");
    return ctl;
}

std::shared_ptr<AnimatorController> AnimatorController::States(std::vector<AnimationClip> clips) {
    auto ctl = std::make_shared<AnimatorController>();
    for (auto& c : clips) {
        // Copied before the clip is moved. When two clips share a name, the later one replaces the
        // earlier state.
        std::string name = c.name;
        ctl->AddState(name, std::move(c));
    }
    return ctl;
}

}  // namespace engine
