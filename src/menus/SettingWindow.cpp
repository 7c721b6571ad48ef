/*
 * Keeps the sound and notification switches in step with the save store and the reading and motion
 * settings in step with Access. Creation loads the stored values, Start copies them to the widgets
 * and then attaches the listeners, and from there each flip is written or applied at once. Show
 * refreshes the widgets again before the player sees them. Build makes the panel from a table of
 * rows, and closing ends in anim_OnClosed, which runs the onClosed callback.
 */
#include "menus/SettingWindow.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/MenuStyle.h"
#include "menus/UIToggle.h"
#include "presentation/Access.h"
#include "presentation/AudioManager.h"
#include "presentation/Farsi.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;

void SettingWindow::CustomAwake() {
    LoadSetting();
}

// Each field is its own fallback, so a key that was never stored leaves the default of true in
// place.
void SettingWindow::LoadSetting() {
    music = SaveRead::Bool("music", music);
    fx = SaveRead::Bool("fx", fx);
    notification = SaveRead::Bool("notification", notification);
}

void SettingWindow::Start() {
    // The widgets get their values before any listener is attached, so this first sync cannot
    // write to the store or start the music.
    UpdateUI();
    RegisterChanges();
}

void SettingWindow::UpdateUI() {
    if (musicT) musicT->SetIsOn(music);
    if (fxT) fxT->SetIsOn(fx);
    if (notifT) notifT->SetIsOn(notification);
    // Access is asked each time rather than cached in fields, so changes made elsewhere appear on
    // the next refresh.
    if (contrastT) contrastT->SetIsOn(Access::HighContrast());
    if (marksT) marksT->SetIsOn(Access::ShapeMarks());
    if (motionT) motionT->SetIsOn(Access::ReducedMotion());
    if (textSizeB)
        if (ui::Text* t = menus::Caption(textSizeB.get()))
            t->SetText(Farsi::ToFarsi(Strings::Format("settings.access.percent", {Access::TextScale()})));
}

// Meant to run once, from Start: a second call would add a second set of listeners, and every flip
// would then be handled twice.
void SettingWindow::RegisterChanges() {
    // The listeners hold a Ref and test it, so the setting is still stored and the music still
    // switched when the window is gone; only the field update is skipped.
    engine::Ref<SettingWindow> self = this;
    if (musicT)
        musicT->onValueChanged.AddListener([self](bool x) {
            ORVEXAPI::SetBool("music", x);
            if (self) self->music = x;
            if (x)
                AudioManager::PlayMusic("MainMenu", 1, 1);
            else
                AudioManager::StopMusic(1);
        });
    if (fxT)
        fxT->onValueChanged.AddListener([self](bool x) {
            ORVEXAPI::SetBool("fx", x);
            if (self) self->fx = x;
        });
    if (notifT)
        notifT->onValueChanged.AddListener([self](bool x) {
            ORVEXAPI::SetBool("notification", x);
            if (self) self->notification = x;
        });
    if (contrastT) contrastT->onValueChanged.AddListener([](bool x) { Access::SetHighContrast(x); });
    if (marksT) marksT->onValueChanged.AddListener([](bool x) { Access::SetShapeMarks(x); });
    if (motionT) motionT->onValueChanged.AddListener([](bool x) { Access::SetReducedMotion(x); });
    if (textSizeB)
        textSizeB->onClick.AddListener([self] {
            // Stepping the scale does not change the button's caption, so UpdateUI runs afterwards
            // to write the new percentage.
            Access::SetTextScale(Access::NextTextScale());
            if (self) self->UpdateUI();
        });
}

void SettingWindow::Show() {
    _animator = FetchAnimator();
    BringToFront();
    Open(_animator.get());
    UpdateUI();
}

void SettingWindow::CloseButton() {
    // Falls back to a lookup for a window that is closed before Show has stored the animator.
    Close(_animator ? _animator.get() : FetchAnimator());
}

void SettingWindow::anim_OnClosed() {
    if (!onClosed) return;
    // The callback is taken out and the field cleared before the call, so it runs once and may
    // itself set a new onClosed without losing it. The explicit null is needed because a
    // moved-from std::function has an unspecified value.
    auto done = std::move(onClosed);
    onClosed = nullptr;
    done();
}

SettingWindow* SettingWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<SettingWindow> shell = BuildWindowShell<SettingWindow>("SettingWindow", parent, {860, 1380});
    engine::Transform* p = shell.panel;
    auto* w = shell.window;
    Label("Title", p, Strings::Get("settings.title"), 64, {700, 100}, {0, 600});

    // The sound switches with their icons, then the reading and motion settings.
    struct Row {
        const char* name;
        std::string text;
        const char* icon;  // null: the label takes the icon's room
        // Null marks the text size row, which gets a button in place of a switch.
        engine::Ref<ui::Toggle>* field;
    } rows[] = {
        {"Music", Strings::Get("settings.music"), "art/icon_music.svg", &w->musicT},
        {"Fx", Strings::Get("settings.fx"), "art/icon_speaker.svg", &w->fxT},
        {"Notification", Strings::Get("settings.notifications"), "art/icon_bell.svg", &w->notifT},
        {"TextSize", Strings::Get("settings.access.textSize"), nullptr, nullptr},
        {"Contrast", Strings::Get("settings.access.contrast"), nullptr, &w->contrastT},
        {"Marks", Strings::Get("settings.access.marks"), nullptr, &w->marksT},
        {"Motion", Strings::Get("settings.access.motion"), nullptr, &w->motionT},
    };
    // Seven rows of height 140 go down in steps of 150, from 430 to -470, which leaves a gap of 10
    // between them.
    float y = 430;
    for (const Row& r : rows) {
        engine::SceneObject* row = Box(r.name, p, {720, 140}, {0, y});
        if (r.icon) {
            auto* icon = Box("Icon", &row->transform(), {96, 96}, {300, 0})->AddComponent<ui::Image>(r.icon);
            icon->SetPreserveAspect(true);
            icon->SetRaycastTarget(false);
            if (std::string(r.icon) == "art/icon_music.svg" || std::string(r.icon) == "art/icon_speaker.svg")
                icon->SetColor(Palette::Teal);  // white glyphs need a tint on the cream panel
            Label("Label", &row->transform(), r.text, 52, {380, 110}, {80, 0});
        } else {
            // The label is 100 wider with its centre 50 further right, so it grows only into the
            // icon's room and its left edge lines up with the other rows.
            Label("Label", &row->transform(), r.text, 52, {480, 110}, {130, 0});
        }
        // The pointer leads to the window's own Ref, so this assignment is what connects the
        // switch to UpdateUI and RegisterChanges.
        if (r.field)
            *r.field = UIToggle::BuildSwitch(&row->transform(), {-250, 0});
        else
            w->textSizeB = PillButton("Size", &row->transform(), Art::ButtonGreen, "", {200, 100}, {-250, 0});
        y -= 150;
    }
    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-350, 610});
    engine::Ref<SettingWindow> self = w;
    close->onClick.AddListener([self] {
        if (self) self->CloseButton();
    });
    return w;
}

}  // namespace harfriz
