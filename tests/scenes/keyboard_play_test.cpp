// A shipped level won in the assembled game scene with the keys alone, and again with a game
// controller alone: no pointer event is sent.
#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "board/BoardKeys.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Shortcut.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "progress/SessionData.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;
using engine::Key;
using engine::PadButton;
using engine::Vector3;

namespace {

// One set of controls: how to move, start a run and try it.
struct Controls {
    // Goes into the failure messages, so that a failed run tells which controls were in use.
    const char* name;
    std::function<void(engine::Harness&, Vector3 dir)> move;  // a cursor step or a run step
    std::function<void(engine::Harness&)> start, tryIt;
};

Controls KeyControls() {
    return {"keys",
            [](engine::Harness& h, Vector3 d) {
                // Only signs matter and x is looked at first: {-1, 0, 0} is Left, {0, 1, 0} is Up.
                // A zero vector would come out as Down, so callers always pass a real direction.
                h.PressKey(d.x < 0 ? Key::Left : d.x > 0 ? Key::Right : d.y > 0 ? Key::Up : Key::Down);
            },
            [](engine::Harness& h) { h.PressKey(Key::Space); },
            [](engine::Harness& h) { h.PressKey(Key::Return); }};
}

// Start and try are the same button here. What A does depends on whether a run is under way, so
// the two calls must alternate.
Controls PadControls() {
    return {"gamepad",
            [](engine::Harness& h, Vector3 d) {
                h.PressPad(d.x < 0   ? PadButton::DpadLeft
                           : d.x > 0 ? PadButton::DpadRight
                           : d.y > 0 ? PadButton::DpadUp
                                     : PadButton::DpadDown);
            },
            [](engine::Harness& h) { h.PressPad(PadButton::A); },
            [](engine::Harness& h) { h.PressPad(PadButton::A); }};
}

// The second level of the first chapter (two chunks of three words) in the game scene,
// started the way the menu starts it.
WordMaker* StartSecondLevel(engine::Harness& h, float settle) {
    RegisterScenes();
    ORVEXAPI::SetBool("TutorialEnded", true);
    StartOptions start;
    start.chapter = 0;
    start.level = 1;
    if (!StartGame(start)) return nullptr;
    h.RunFor(settle);
    return WordMaker::p;
}

// The parameter picks the controls: 0 for the keys, 1 for the gamepad.
class KeyboardPlay : public ::testing::TestWithParam<int> {
  protected:
    engine::Harness h;

    // Walks the cursor onto `cell` with single steps: across, then up or down.
    void WalkTo(const Controls& c, BoardKeys& keys, WordCell* cell) {
        // The guard ends the walk after 64 steps if the cursor cannot reach the cell. The cursor
        // must already be seated, because it is dereferenced on every step.
        for (int guard = 0; guard < 64 && keys.cursor() != cell; ++guard) {
            const Vector3 at = keys.cursor()->transform().position(), to = cell->transform().position();
            // The exact comparison relies on cells of one column sharing the same x.
            if (at.x != to.x)
                c.move(h, {to.x < at.x ? -1.0f : 1.0f, 0, 0});
            else
                c.move(h, {0, to.y < at.y ? -1.0f : 1.0f, 0});
        }
        // A fatal assertion leaves only this helper; the caller carries on with its run.
        ASSERT_EQ(keys.cursor(), cell);
    }
};

}  // namespace

TEST_P(KeyboardPlay, AShippedLevelIsWonWithoutThePointer) {
    const Controls c = GetParam() == 0 ? KeyControls() : PadControls();
    WordMaker* m = StartSecondLevel(h, 1.0f / 60);
    ASSERT_NE(m, nullptr);
    BoardKeys* keys = m->boardKeys.get();
    ASSERT_NE(keys, nullptr);

    int words = 0;
    // Plays one whole word per call: walk to its first cell, start, extend to its last cell, try.
    // The end page is checked first, so no key goes to the board once the level is over.
    const bool ended = h.RunUntil(
        [&] {
            if (m->finishPage && m->finishPage->activeSelf()) return true;
            WordAnswerPack* row = boardtest::NextRowToSpell(*m);
            if (!row || !keys->cursor()) return false;  // the cursor is seated on the next frame
            WordCell* first = row->currectWords.front().get();
            WalkTo(c, *keys, first);
            const Vector3 a = first->transform().position(),
                          b = row->currectWords.back()->transform().position();
            // A word lies along one row or one column, so its two end cells give the direction.
            // From x = 5 to x = 2 it is {-1, 0, 0}.
            const Vector3 dir = a.x != b.x ? Vector3{b.x < a.x ? -1.0f : 1.0f, 0, 0}
                                           : Vector3{0, b.y < a.y ? -1.0f : 1.0f, 0};
            c.start(h);
            // Starting already takes the first cell, so a word of three letters needs two moves.
            for (size_t i = 1; i < row->currectWords.size(); ++i) c.move(h, dir);
            c.tryIt(h);
            ++words;
            return false;
        },
        60, 1.0f / 30);
    // Named in the failure message because a focused control may be what received the keys in
    // place of the board.
    auto* events = engine::ui::EventSystem::current();
    ASSERT_TRUE(ended) << c.name << ": no end page after " << words << " words"
                       << (events && events->focusedObject() ? ", focus on " + events->focusedObject()->name()
                                                             : "");
    EXPECT_EQ(words, 6) << c.name << ": one run per target word";
    EXPECT_EQ(SessionData::GetLevelStars(0, 1), static_cast<int>(m->Chunks.size()));
    // Confirms that the last input came from the device under test.
    EXPECT_EQ(h.engine().input().lastSource,
              GetParam() == 0 ? engine::InputSource::Keyboard : engine::InputSource::Gamepad);
}

INSTANTIATE_TEST_SUITE_P(Controls, KeyboardPlay, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Keys" : "Gamepad"; });

TEST(KeyboardBack, EscapeDropsTheRunFirstAndOnlyThenAsksToLeave) {
    engine::Harness h;
    WordMaker* m = StartSecondLevel(h, 0.5f);
    ASSERT_NE(m, nullptr);
    // There has to be a run under way, or the first Escape would have nothing to drop.
    h.PressKey(Key::Space);
    ASSERT_TRUE(m->boardKeys->running());
    h.PressKey(Key::Escape);
    EXPECT_FALSE(m->boardKeys->running());
    EXPECT_TRUE(m->selectedWords.empty());
    EXPECT_FALSE(DialogueWindow::AnyShown()) << "the first Escape only drops the run";
    h.PressKey(Key::Escape);
    h.Step();
    EXPECT_TRUE(DialogueWindow::AnyShown()) << "the second asks whether to leave";
}

TEST(KeyboardHints, TheHintKeysWorkTheButtonsWhileNothingCoversThem) {
    engine::Harness h;
    // Stored before the level starts, so that there are coins to pay for both hints.
    ORVEXAPI::SetInt("CoinCount", 5000);
    WordMaker* m = StartSecondLevel(h, 1.0f);
    ASSERT_NE(m, nullptr);
    // Counts afresh at each call, so every press below can be checked by how far the total has
    // moved.
    auto helped = [&] {
        int n = 0;
        for (WordCell* c : m->currentCells) n += c->helped ? 1 : 0;
        return n;
    };
    // A button without a shortcut and one whose plate is inactive read the same, so "(hidden)"
    // means that the player sees no caption.
    auto caption = [&](engine::SceneObject* button) {
        auto* s = button->GetComponent<engine::ui::Shortcut>();
        return s && s->plate->activeSelf() ? s->caption->text() : std::string("(hidden)");
    };
    EXPECT_EQ(caption(m->magnifierBTN.get()), "(hidden)") << "no key used yet";

    h.PressKey(Key::Num1);
    h.Step();
    EXPECT_EQ(helped(), 1) << "1 is the magnifier";
    EXPECT_EQ(caption(m->magnifierBTN.get()), "1");
    h.PressPad(PadButton::RightShoulder);
    h.Step();
    EXPECT_EQ(helped(), 2) << "so is the right shoulder";
    // The caption follows the device used last: "1" after the keyboard, "RB" after the gamepad.
    EXPECT_EQ(caption(m->magnifierBTN.get()), "RB");

    // Behind the question whether to leave, the keys reach no button.
    h.PressKey(Key::Escape);
    h.Step();
    ASSERT_TRUE(DialogueWindow::AnyShown());
    h.PressKey(Key::Num1);
    h.Step();
    // The same key raised the count earlier, so an unchanged 2 shows that the dialogue held it
    // back.
    EXPECT_EQ(helped(), 2);
}
