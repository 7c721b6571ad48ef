/*
 * Builds the menu scene in code and runs its one decision: which level the play button starts.
 * BuildSimpleMenuScene makes the widgets and hands the shared progress to the SimpleMenu
 * component. Start then sends a new player on to the game or fills the level line. Both the level
 * line and the button ask NextLevelToPlay, so the button aims at the level that the stored
 * progress names at the moment of the press.
 */
#include "menus/SimpleMenu.h"

#include "progress/GameClass.h"
#include "progress/SessionData.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/LevelLoader.h"
#include "menus/MenuStyle.h"
#include "menus/MianMenu.h"
#include "menus/SettingWindow.h"
#include "presentation/AudioManager.h"
#include "presentation/Farsi.h"
#include "progress/PlayOrder.h"
#include "progress/ResourcesManager.h"
#include "store/ORVEXAPI.h"

namespace harfriz {

namespace ui = engine::ui;

namespace {

// The chosen level travels in GameClass's statics and not as an argument, so both are set before
// the load is requested.
void Play(LevelRef at) {
    GameClass::currentChapter = at.chapter;
    GameClass::currentLevel = at.level;
    LevelLoader::Load("Game");
}

}  // namespace

void SimpleMenu::Start() {
    MianMenu::autoShowMap = false;  // there is no chapter list to open yet
    // The default false counts a player with no stored flag as new. The early return skips the
    // music and the level line.
    if (!ORVEXAPI::GetBool("TutorialEnded", false)) {
        LevelLoader::Load("Game");
        return;
    }
    if (ORVEXAPI::GetBool("music", true)) AudioManager::PlayMusic("MainMenu", 1, 1);
    if (sessionData && levelText) {
        // Level indices count from 0, so at.level 4 is shown as 5.
        LevelRef at = NextLevelToPlay(*sessionData);
        const auto& ch = sessionData->chapters[static_cast<size_t>(at.chapter)];
        // The number stands between words: the shaper keeps a run like " 3 " whole only
        // when it has a space on both sides.
        levelText->SetText(Farsi::ToFarsi("مرحله " + std::to_string(at.level + 1) + " از فصل " + ch.title));
    }
}

void SimpleMenu::PlayCurrentLevel() {
    if (!sessionData) return;
    LevelRef at = NextLevelToPlay(*sessionData);
    if (!sessionData->IsLockChapter(at.chapter)) {
        Play(at);
        return;
    }
    // The dialog's callback holds its own share of the progress, so the data outlives this menu if
    // needed. The fallback level is searched for when the button is pressed, not when the dialog
    // opens.
    std::shared_ptr<SessionData> data = sessionData;
    DialogueWindow::Show(
        "تعداد ستاره ها کافی نیست", "", [data] { Play(FirstLevelMissingStars(*data)); }, Window::ButtonColor::Green,
        "خب", nullptr, Window::ButtonColor::Red, "", nullptr);
}

SimpleMenu* BuildSimpleMenuScene(std::shared_ptr<SessionData> data) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    ui::Canvas* canvas = MakeCanvas("MenuCanvas", 0);
    engine::Transform* c = &canvas->transform();
    Fill("Backdrop", c)->AddComponent<ui::Image>(Art::MenuBackdrop)->SetRaycastTarget(false);

    auto* menu = canvas->sceneObject().AddComponent<SimpleMenu>();
    // Start skips the level line unless both sessionData and levelText are set, so the two are
    // filled in during the build.
    menu->sessionData = std::move(data);
    auto* logo = Box("Logo", c, {900, 440}, {0, 500})->AddComponent<ui::Image>("art/logo.svg");
    logo->SetPreserveAspect(true);
    logo->SetRaycastTarget(false);
    menu->levelText = Label("LevelText", c, "", 56, {900, 100}, {0, 120}, Palette::White);

    ui::Button* play = PillButton("PlayButton", c, Art::ButtonGreen, "بازی", {520, 160}, {0, -120});
    // The listener tests this reference, so a press after the menu is gone does nothing.
    engine::Ref<SimpleMenu> self = menu;
    play->onClick.AddListener([self] { if (self) self->PlayCurrentLevel(); });

    // The wallet's coin counter.
    engine::SceneObject* coins = Box("Coins", c, {280, 100}, {-340, 830});
    auto* pill = coins->AddComponent<ui::Image>(Art::Panel);
    pill->SetType(ui::ImageType::Sliced);
    pill->SetSliceBorder({64, 64, 64, 64});
    pill->SetPixelsPerUnitMultiplier(1.4f);
    Box("Icon", &coins->transform(), {76, 76}, {-90, 0})->AddComponent<ui::Image>(Art::Coin);
    ui::Text* coinText = Label("CoinText", &coins->transform(), "0", 48, {170, 80}, {30, 0});
    engine::SceneObject* walletObj = engine::CreateObject("ResourcesManager");
    walletObj->AddComponent<ResourcesManager>()->coinText = coinText;

    // Order 10 against the menu canvas's 0 keeps the windows above the menu.
    engine::ui::Canvas* windows = MakeCanvas("WindowCanvas", 10);
    SettingWindow* settings = SettingWindow::Build(&windows->transform());
    ui::Button* gear = IconButton("SettingsButton", c, Art::ButtonGreen, "art/icon_settings.svg", 120, {400, 830});
    engine::Ref<SettingWindow> s = settings;
    gear->onClick.AddListener([s] { if (s) s->Show(); });
    // DialogueWindow::Show is static and is given no window, so the scene gets its instance here.
    DialogueWindow::MakeDialoguePrefab()->Instantiate(&windows->transform());
    return menu;
}

}  // namespace harfriz
