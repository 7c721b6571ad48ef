/*
 * Follows the message dialog from its hidden template to the moment a shown copy destroys itself.
 * SetUp places the template, DialogueWindow::Show clones it, and the actions made by Record append
 * to `calls`, so the order of callbacks can be compared as a list. Closing has two phases: the
 * callbacks run at once, and the clone goes later, when its closing animation is over. That is why
 * the tests let time run before a tap and again before they expect an empty handle.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"

using namespace harfriz;
using Color = Window::ButtonColor;

namespace {

class DialogueTest : public ::testing::Test {
  protected:
    engine::Harness h;
    std::vector<std::string> calls;
    engine::SceneObject* canvas = nullptr;

    void SetUp() override {
        engine::World::BuildScope scope(h.world());
        canvas = &menus::MakeCanvas("Canvas", 0)->sceneObject();
        DialogueWindow::MakeDialoguePrefab()->Instantiate(&canvas->transform());
    }
    // The action keeps its own copy of the word but points back to the fixture, so it must not run
    // after the test has ended.
    DialogueWindow::Action Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Clicks the centre of a widget on the screen, like a player.
    void Tap(const engine::Component* c) {
        // Goes through the real click path, so whatever lies on top at that point receives it. A
        // rectangle at (100, 40) of 200 by 80 is clicked at (200, 80).
        engine::Rect r = engine::ui::RequireRect(c->sceneObject()).GetWorldRect();
        h.Click({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Looks at the button's own active flag; a hidden parent would not show here.
    static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b->sceneObject().activeSelf(); }
};

}  // namespace

TEST_F(DialogueTest, TheTemplateRegistersAndHidesItself) {
    ASSERT_TRUE(DialogueWindow::instance);
    EXPECT_EQ(DialogueWindow::instance->sceneObject().name(), "DialogueWindow");
    EXPECT_FALSE(DialogueWindow::instance->sceneObject().activeSelf());
    auto d = DialogueWindow::Show("x", "", nullptr, Color::Green, "", nullptr, Color::Red, "", nullptr);
    EXPECT_NE(d.get(), DialogueWindow::instance.get()) << "a clone does not replace the template";
    EXPECT_FALSE(DialogueWindow::instance->sceneObject().activeSelf());
}

// The callback decides whether a button appears, not its caption: the second button has the
// caption "نه" but a null action and stays hidden.
TEST_F(DialogueTest, ButtonsShowExactlyForTheirCallbacks) {
    auto d = DialogueWindow::Show("پیام", "عنوان", Record("one"), Color::Red, "بله", nullptr, Color::Green,
                                  "نه", nullptr);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->sceneObject().activeSelf());
    EXPECT_EQ(d->sceneObject().transform().parent(), &canvas->transform());
    EXPECT_EQ(d->descText->text(), Farsi::ToFarsi("پیام"));
    EXPECT_EQ(d->titleText->text(), Farsi::ToFarsi("عنوان"));
    EXPECT_TRUE(Shown(d->button1));
    EXPECT_FALSE(Shown(d->button2));
    EXPECT_EQ(d->button1->GetComponent<engine::ui::Image>()->sprite(), d->redButtonSprite);
    EXPECT_EQ(d->button1_txt->text(), Farsi::ToFarsi("بله"));
    EXPECT_TRUE(d->_animator->GetBool("show"));
    EXPECT_EQ(d->_animator->GetInteger("anim"), 0);

    // The coming-soon message: a caption but no callback shows no button.
    auto soon = DialogueWindow::Show("به زودی منتظر لیگ ماهانه باشید", "", nullptr, Color::Green, "باشه",
                                     nullptr, Color::Green, "", nullptr);
    EXPECT_FALSE(Shown(soon->button1));
    EXPECT_FALSE(Shown(soon->button2));
    // Any value other than Green selects the red face.
    auto odd = DialogueWindow::Show("", "", Record("x"), static_cast<Color>(7), "", Record("y"), Color::Green,
                                    "", nullptr);
    // The value 7 is no named colour and falls to red, while the second button of the same dialog
    // gets the green it asked for, so each button picks its face by itself.
    EXPECT_EQ(odd->button1->GetComponent<engine::ui::Image>()->sprite(), odd->redButtonSprite);
    EXPECT_EQ(odd->button2->GetComponent<engine::ui::Image>()->sprite(), odd->greenButtonSprite);
}

TEST_F(DialogueTest, AButtonRunsItsActionThenOnCloseAndTheDialogGoesAfterItsAnimation) {
    auto d = DialogueWindow::Show("ARE YOU SURE?", "", Record("yes"), Color::Green, "YES", Record("no"),
                                  Color::Red, "NO", Record("close"));
    h.RunFor(0.4f);  // open
    Tap(d->button1.get());
    // Both entries are there before another frame has run: the button's own action first, then the
    // one for closing.
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "close"}));
    EXPECT_TRUE(d) << "still there while its closing animation plays";
    EXPECT_FALSE(d->_animator->GetBool("show"));
    h.RunFor(0.5f);
    EXPECT_FALSE(d) << "the handle reads as no window once the dialog destroyed itself";
    // Still two entries after the dialog has gone, so its destruction does not run the closing
    // action again.
    EXPECT_EQ(calls.size(), 2u);
}

// No frame passes between Show and CloseButton, so the closing cannot rely on an opening animation
// that has begun. Without this case a dialog closed at once could stay in the scene for good.
TEST_F(DialogueTest, ADialogClosedInTheFrameItWasRaisedStillGoes) {
    auto d =
        DialogueWindow::Show("m", "", nullptr, Color::Green, "", nullptr, Color::Red, "", Record("close"));
    ASSERT_TRUE(d);
    d->CloseButton();
    // A closing dialog no longer counts as shown, even though its object lives on for a while.
    EXPECT_FALSE(DialogueWindow::AnyShown());
    h.RunFor(0.5f);
    EXPECT_FALSE(d) << "the clone is destroyed although its opening never played";
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    ASSERT_TRUE(DialogueWindow::instance) << "the template stays";
}

TEST_F(DialogueTest, TheCloseControlRunsOnlyOnClose) {
    auto d = DialogueWindow::Show("m", "", Record("yes"), Color::Green, "YES", Record("no"), Color::Red, "NO",
                                  Record("close"));
    h.RunFor(0.4f);
    // The control is found by its path under the clone, so renaming "Panel" or "Close" in the
    // template breaks this test.
    engine::Transform* close = d->transform().Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    Tap(close->sceneObject().GetComponent<engine::ui::Button>());
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    h.RunFor(0.5f);
    EXPECT_FALSE(d);
}

// The first press starts the closing, and from then on presses are dropped. Were they not, "yes"
// would be in the list twice and a player could set off one action several times by tapping fast.
TEST_F(DialogueTest, APressDuringTheClosingAnimationIsIgnored) {
    auto d =
        DialogueWindow::Show("m", "", Record("yes"), Color::Green, "YES", nullptr, Color::Red, "", nullptr);
    h.RunFor(0.4f);
    d->ActButton1();
    d->ActButton1();
    d->CloseButton();
    EXPECT_EQ(calls, (std::vector<std::string>{"yes"}));
}

TEST_F(DialogueTest, TwoDialogsStackAndCloseIndependently) {
    auto first =
        DialogueWindow::Show("1", "", Record("a"), Color::Green, "", nullptr, Color::Red, "", nullptr);
    auto second =
        DialogueWindow::Show("2", "", Record("b"), Color::Green, "", nullptr, Color::Red, "", nullptr);
    ASSERT_TRUE(first && second);
    // A later sibling is drawn over and hit before an earlier one, so the newer dialog must come
    // last under the canvas.
    EXPECT_GT(second->transform().GetSiblingIndex(), first->transform().GetSiblingIndex());
    EXPECT_EQ(second->transform().GetSiblingIndex(), canvas->transform().childCount() - 1);
    h.RunFor(0.4f);
    // Both sit over the same spot: the tap reaches the later one only.
    Tap(second->button1.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    h.RunFor(0.5f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    // Called directly rather than tapped; closing the second dialog must have left the first one's
    // action and state untouched.
    first->ActButton1();
    h.RunFor(0.5f);
    EXPECT_FALSE(first);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

// Uses no fixture, so no template was placed. Show then has to provide one itself, with a warning
// in the log, and leaves it registered in `instance` for the calls that follow.
TEST(DialogueFallbackTest, ASceneWithoutATemplateStillShowsTheMessage) {
    engine::Harness h;
    auto d = DialogueWindow::Show("سلام", "", nullptr, Window::ButtonColor::Green, "", nullptr,
                                  Window::ButtonColor::Red, "", nullptr);
    ASSERT_TRUE(d);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "no \"DialogueWindow\" template"));
    EXPECT_TRUE(DialogueWindow::instance);
    EXPECT_TRUE(d->sceneObject().activeSelf());
}
