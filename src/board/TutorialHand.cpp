/*
 * Runs an endless demonstration of tracing a word: the hand fades in on the first letter, presses,
 * glides along the cells, lifts and fades out. Enabling the object starts the routine, which asks
 * WordMaker for a traceable word at the top of each round, so it keeps up with a changing board.
 */
#include "board/TutorialHand.h"

#include "board/TraceableWord.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace harfriz {

std::vector<WordCell*> TutorialHand::FirstPossibleWordCells(const WordMaker& maker) {
    return FirstTraceableWordCells(maker);
}

// Copies positions rather than keeping cells, so a round under way does not depend on cells that
// may leave the board.
std::vector<engine::Vector3> TutorialHand::Path(const WordMaker& maker) {
    std::vector<engine::Vector3> out;
    for (WordCell* c : FirstPossibleWordCells(maker)) out.push_back(c->transform().position());
    return out;
}

void TutorialHand::OnEnable() {
    if (engine::SpriteRenderer* v = visual.get()) {
        // Taken only once: enabling again after a stop in mid-press would otherwise take the
        // shrunken scale as the base.
        if (!haveBase_) baseScale_ = v->transform().localScale();
        haveBase_ = true;
    }
    SetAlpha(0);
    StartRoutine(Demonstrate());
}

void TutorialHand::SetAlpha(float a) {
    if (engine::SpriteRenderer* v = visual.get()) v->color.a = engine::Mathf::Clamp01(a);
}

void TutorialHand::SetPress(float p) {
    // A full press draws the hand at 0.88 of its base scale.
    if (engine::SpriteRenderer* v = visual.get()) v->transform().SetLocalScale(baseScale_ * (1 - 0.12f * p));
}

engine::Routine TutorialHand::Demonstrate() {
    // Seconds of game time since `t0`, as a 0..1 fraction of `length`.
    auto frac = [](double t0, float length) {
        // A length of zero counts as finished, which skips the phase and avoids dividing by zero.
        return length > 0 ? engine::Mathf::Clamp01(static_cast<float>(engine::Time::GameTime() - t0) / length)
                          : 1.0f;
    };
    for (;;) {
        const WordMaker* maker = WordMaker::p;
        std::vector<engine::Vector3> path = maker ? Path(*maker) : std::vector<engine::Vector3>{};
        // A glide needs two points; without them the hand stays hidden and looks again after the
        // rest.
        if (path.size() < 2) {
            SetAlpha(0);
            co_await engine::Wait(restSeconds);
            continue;
        }
        transform().SetPosition(path.front());
        SetPress(0);
        for (double t0 = engine::Time::GameTime(); frac(t0, fadeSeconds) < 1;) {
            SetAlpha(frac(t0, fadeSeconds));
            co_await engine::NextFrame();
        }
        SetAlpha(1);
        for (double t0 = engine::Time::GameTime(); frac(t0, pressSeconds) < 1;) {
            SetPress(frac(t0, pressSeconds));
            co_await engine::NextFrame();
        }
        SetPress(1);
        // Each pair of neighbouring letters has its own clock, so a word of four letters takes
        // three times secondsPerLetter.
        for (size_t i = 1; i < path.size(); ++i) {
            for (double t0 = engine::Time::GameTime(); frac(t0, secondsPerLetter) < 1;) {
                transform().SetPosition(
                    engine::Vector3::Lerp(path[i - 1], path[i], frac(t0, secondsPerLetter)));
                co_await engine::NextFrame();
            }
            // The loop ends before drawing fraction 1, so the hand is put exactly on the letter
            // here.
            transform().SetPosition(path[i]);
        }
        co_await engine::Wait(holdSeconds);
        SetPress(0);
        for (double t0 = engine::Time::GameTime(); frac(t0, fadeSeconds) < 1;) {
            SetAlpha(1 - frac(t0, fadeSeconds));
            co_await engine::NextFrame();
        }
        SetAlpha(0);
        co_await engine::Wait(restSeconds);
    }
}

}  // namespace harfriz
