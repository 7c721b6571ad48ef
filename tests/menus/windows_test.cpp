/*
 * Checks the settings, credits and text entry windows, and the dimmer behind a window, on a
 * headless engine. Each window is built on a canvas and stepped once, then driven through its
 * switches and buttons as a player would do it. What a switch does is checked in several places at
 * once: the window's own field, the stored value, and the part of the program that uses it, such
 * as the audio or the text scale. Restarting the harness stands for the next run of the game; the
 * canvas and window are then built again and must show the stored values.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/CireditsWindow.h"
#include "menus/InputTextWindow.h"
#include "menus/MenuStyle.h"
#include "menus/SettingWindow.h"
#include "presentation/Access.h"
#include "presentation/AudioManager.h"
#include "presentation/FText.h"
#include "presentation/Farsi.h"
#include "store/ORVEXAPI.h"
#include "text/Strings.h"

using namespace harfriz;

namespace {

class WindowsTest : public ::testing::Test {
  protected:
    engine::Harness h;
    engine::ui::Canvas* canvas = nullptr;
    // The pointer is good for one run: a test that restarts the harness has to make a new canvas
    // before building on it.
    void SetUp() override { canvas = menus::MakeCanvas("Canvas", 0); }
};

}  // namespace

TEST_F(WindowsTest, SettingsStartAllOnAndStoreEverySwitchTheMomentItFlips) {
    SettingWindow* w = SettingWindow::Build(&canvas->transform());
    h.Step();
    EXPECT_TRUE(w->music && w->fx && w->notification);
    EXPECT_TRUE(w->musicT->isOn() && w->fxT->isOn() && w->notifT->isOn());
    // The defaults stay unwritten, so a player who never touched a switch can still be told from
    // one who turned it on.
    EXPECT_FALSE(ORVEXAPI::HasHey("music")) << "opening the window writes nothing";

    // Pointers to members tie each switch to its field and its key, so one loop covers all three
    // and a further switch takes one more row.
    struct Flip {
        engine::Ref<engine::ui::Toggle> SettingWindow::*toggle;
        bool SettingWindow::*field;
        const char* key;
    } flips[] = {{&SettingWindow::musicT, &SettingWindow::music, "music"},
                 {&SettingWindow::fxT, &SettingWindow::fx, "fx"},
                 {&SettingWindow::notifT, &SettingWindow::notification, "notification"}};
    for (const Flip& f : flips) {
        (w->*f.toggle)->SetIsOn(false);
        // The default passed is the opposite of the value expected, here and after switching on,
        // so a key that was not stored fails the check.
        EXPECT_FALSE(ORVEXAPI::GetBool(f.key, true)) << f.key;
        EXPECT_FALSE(w->*f.field) << f.key;
        (w->*f.toggle)->SetIsOn(true);
        EXPECT_TRUE(ORVEXAPI::GetBool(f.key, false)) << f.key;
    }
    // One switch is left off and the others on, so the checks after the restart would notice
    // values mixed up between keys.
    w->fxT->SetIsOn(false);
    h.Restart();
    canvas = menus::MakeCanvas("Canvas", 0);
    SettingWindow* again = SettingWindow::Build(&canvas->transform());
    h.Step();
    EXPECT_FALSE(again->fx) << "read back at creation";
    EXPECT_FALSE(again->fxT->isOn());
    EXPECT_TRUE(again->music);
}

TEST_F(WindowsTest, TheMusicSwitchStopsAndStartsTheMenuTrack) {
    SettingWindow* w = SettingWindow::Build(&canvas->transform());
    h.Step();
    AudioManager* audio = AudioManager::instance();
    // Puts a track on that is not the menu's, so that the switch has something to stop.
    AudioManager::PlayMusic("Chapter1", 1, 1);
    w->musicT->SetIsOn(false);
    EXPECT_EQ(audio->CurrentMusic(), nullptr);
    EXPECT_FLOAT_EQ(AudioManager::_fadeSpeed, 1);
    w->musicT->SetIsOn(true);
    ASSERT_NE(audio->CurrentMusic(), nullptr);
    // Switching the music on starts the menu track; it does not go back to the "Chapter1" that was
    // playing before.
    EXPECT_EQ(audio->CurrentMusic()->name, "MainMenu");
}

TEST_F(WindowsTest, SwitchLooksFollowTheirToggles) {
    SettingWindow* w = SettingWindow::Build(&canvas->transform());
    h.Step();
    auto* a = w->fxT->GetComponent<engine::Animator>();
    // The switch's look hangs on the animator's "on" value, which has to be right from the start
    // and not just after the first flip.
    EXPECT_TRUE(a->GetBool("on"));
    w->fxT->SetIsOn(false);
    EXPECT_FALSE(a->GetBool("on"));
    // Enabling the switch again does not add a second listener.
    w->fxT->sceneObject().SetActive(false);
    w->fxT->sceneObject().SetActive(true);
    // The count is taken after one off-and-on round, and a second round must leave it equal. A
    // listener added at each enabling would raise it by one.
    int listeners = w->fxT->onValueChanged.listenerCount();
    w->fxT->sceneObject().SetActive(false);
    w->fxT->sceneObject().SetActive(true);
    EXPECT_EQ(w->fxT->onValueChanged.listenerCount(), listeners);
}

TEST_F(WindowsTest, WindowsOpenOnTopAndCloseByTheirAnimator) {
    SettingWindow* s = SettingWindow::Build(&canvas->transform());
    CireditsWindow* c = CireditsWindow::Build(&canvas->transform());
    // Settings was built first and so lies below the credits; its Show has real work to do in
    // moving up.
    h.Step();
    s->Show();
    // The last child is drawn over its siblings, so being on top means having the index childCount
    // - 1.
    EXPECT_EQ(s->transform().GetSiblingIndex(), canvas->transform().childCount() - 1);
    EXPECT_TRUE(s->_animator->GetBool("show"));
    c->Show();
    // Opening the credits afterwards takes the top place back from the settings.
    EXPECT_EQ(c->transform().GetSiblingIndex(), canvas->transform().childCount() - 1);
    // Gives both windows time to open before they are told to close.
    h.RunFor(0.4f);
    c->CloseButton();
    s->CloseButton();
    h.RunFor(0.5f);
    EXPECT_FALSE(c->_animator->GetBool("show"));
    EXPECT_TRUE(c->sceneObject().activeSelf()) << "windows hide by their animator, not by deactivating";
    EXPECT_TRUE(s->sceneObject().activeSelf());
}

TEST_F(WindowsTest, InputTextOkShowsOnlyAfterAnEditLeavingTwoOrMoreUnits) {
    InputTextWindow* w = InputTextWindow::Build(&canvas->transform());
    h.Step();
    std::string entered;
    int cancelled = 0;
    // The call is static and finds the window built above. It takes the title, the text to start
    // from, and the callbacks for OK and cancel.
    InputTextWindow::ShowDialog(
        "نام", "علی", [&](const std::string& s) { entered = s; }, [&] { ++cancelled; });
    EXPECT_EQ(w->inputName->text(), "علی");
    // The starting text goes to both placeholders as well as to the input field.
    EXPECT_EQ(w->placeHolder->text(), "علی");
    EXPECT_EQ(w->placeHolder2->text(), "علی");
    EXPECT_EQ(w->title->text(), "نام");
    EXPECT_FALSE(w->okButton->sceneObject().activeSelf())
        << "hidden although the pre-filled text is long enough";
    // Length is counted in UTF-16 units, not in bytes or characters. The four-byte emoji is one
    // character but two units, so OK shows; the single Persian letter takes two bytes but is one
    // unit, so OK stays hidden.
    struct Edit {
        const char* text;
        bool ok;
    } edits[] = {{"ab", true}, {"a", false}, {"", false}, {"\xF0\x9F\x98\x80", true},
                 {"م", false}, {"مه", true}};
    // The last row is a valid text, and it is the one that Ok hands over below.
    for (const Edit& e : edits) {
        w->inputName->SetText(e.text);
        EXPECT_EQ(w->okButton->sceneObject().activeSelf(), e.ok) << e.text;
    }
    // Ok passes on the field's current text, not the text the dialog was opened with, and then
    // closes the window.
    w->Ok();
    EXPECT_EQ(entered, "مه");
    EXPECT_FALSE(w->_animator->GetBool("show"));
    // A new dialog replaces both callbacks of the one before; this one has nothing to call on OK.
    InputTextWindow::ShowDialog("", "", nullptr, [&] { ++cancelled; });
    w->Cancel();
    // A count of exactly 1 also shows that the Ok of the first dialog did not run its cancel
    // callback.
    EXPECT_EQ(cancelled, 1);
    w->Ok();  // an empty callback is skipped
}

TEST(InputTextNoWindowTest, ShowDialogWithoutAWindowWarns) {
    engine::Harness h;
    // This harness has no window built, so the static call must end in a warning instead of
    // reaching for one.
    InputTextWindow::ShowDialog("t", "p", nullptr, nullptr);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "no text entry window"));
}

TEST(WindowDimmerTest, DimsTheWholeWindowBesideAPortraitColumn) {
    // A wide, a tall and a 4:3 window: the column leaves bars at the sides in the first and last,
    // and fills the second exactly.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{800, 600}}) {
        engine::Harness::Options o;
        o.width = w;
        o.height = h;
        engine::Harness harness(o);
        engine::ui::Canvas* canvas = menus::MakeCanvas("Windows", 0);
        // Holds the canvas to a portrait column. In a 1920x1080 window it is 1080 * 9 / 16 = 607.5
        // wide, so the dimmer has to reach about 656 beyond it on either side.
        canvas->SetMaxAspect(9.0f / 16);
        engine::ui::Image* dim = menus::Dimmer(&menus::Fill("Window", &canvas->transform())->transform());
        // The layout runs in this step; the rectangle is read after it.
        harness.Step();
        const engine::Rect r = dim->sceneObject().GetComponent<engine::ui::RectTransform>()->GetWorldRect();
        // The four checks allow the dimmer to reach past the window's edges but not to stop short
        // of them.
        EXPECT_LE(r.x, 0) << w << "x" << h;
        EXPECT_LE(r.y, 0) << w << "x" << h;
        EXPECT_GE(r.x + r.width, w) << w << "x" << h;
        EXPECT_GE(r.y + r.height, h) << w << "x" << h;
    }
}

TEST_F(WindowsTest, TheReadingAndMotionSettingsAreStoredAndAppliedAtOnce) {
    SettingWindow* w = SettingWindow::Build(&canvas->transform());
    h.Step();
    EXPECT_FALSE(w->contrastT->isOn() || w->marksT->isOn() || w->motionT->isOn()) << "all off at first";
    // Reads the label afresh at each call, since every click on the size button changes it.
    auto caption = [&] { return menus::Caption(w->textSizeB.get())->text(); };
    EXPECT_EQ(caption(), Farsi::ToFarsi("۱۰۰٪"));

    // The text size steps 100 -> 125 -> 150 -> 100, stored and handed to the labels at once.
    const int sizes[] = {125, 150, 100};
    for (int size : sizes) {
        w->textSizeB->Click();
        // The default 0 is not one of the sizes, so a value that was not stored cannot pass.
        EXPECT_EQ(ORVEXAPI::GetInt(Access::kTextScaleKey, 0), size);
        // The store keeps whole percents and the labels take a factor: 125 becomes 1.25.
        EXPECT_FLOAT_EQ(engine::ui::Text::scale(), static_cast<float>(size) / 100);
        EXPECT_EQ(caption(), Farsi::ToFarsi(Strings::Format("settings.access.percent", {size})));
    }

    // Here the switch is paired with the function the rest of the game asks, so the loop checks
    // both the value in use and the one stored.
    struct Flip {
        engine::Ref<engine::ui::Toggle> SettingWindow::*toggle;
        bool (*read)();
        const char* key;
    } flips[] = {{&SettingWindow::contrastT, &Access::HighContrast, Access::kHighContrastKey},
                 {&SettingWindow::marksT, &Access::ShapeMarks, Access::kShapeMarksKey},
                 {&SettingWindow::motionT, &Access::ReducedMotion, Access::kReducedMotionKey}};
    for (const Flip& f : flips) {
        (w->*f.toggle)->SetIsOn(true);
        EXPECT_TRUE(f.read()) << f.key;
        EXPECT_TRUE(ORVEXAPI::GetBool(f.key, false)) << f.key;
    }
    w->textSizeB->Click();  // 125
    // Leaves two switches on, one off and the size at 125, so that the restart has a mixed state
    // to bring back.
    w->motionT->SetIsOn(false);

    // The next run reads them back; a size the game does not offer reads as 100.
    h.Restart();
    canvas = menus::MakeCanvas("Canvas", 0);
    SettingWindow* again = SettingWindow::Build(&canvas->transform());
    h.Step();
    EXPECT_TRUE(again->contrastT->isOn() && again->marksT->isOn());
    EXPECT_FALSE(again->motionT->isOn());
    EXPECT_EQ(Access::TextScale(), 125);
    // Written straight to the store, because the button's steps of 100, 125 and 150 can never
    // produce 175.
    ORVEXAPI::SetInt(Access::kTextScaleKey, 175);
    h.Restart();
    EXPECT_EQ(Access::TextScale(), 100);
}
