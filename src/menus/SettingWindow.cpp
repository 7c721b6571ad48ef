#include "menus/SettingWindow.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/MenuStyle.h"
#include "menus/UIToggle.h"
#include "presentation/AudioManager.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;

void SettingWindow::CustomAwake() {
    LoadSetting();
}

void SettingWindow::LoadSetting() {
    music = SaveRead::Bool("music", music);
    fx = SaveRead::Bool("fx", fx);
    notification = SaveRead::Bool("notification", notification);
}

void SettingWindow::Start() {
    UpdateUI();
    RegisterChanges();
}

void SettingWindow::UpdateUI() {
    if (musicT) musicT->SetIsOn(music);
    if (fxT) fxT->SetIsOn(fx);
    if (notifT) notifT->SetIsOn(notification);
}

void SettingWindow::RegisterChanges() {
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
}

void SettingWindow::Show() {
    _animator = FetchAnimator();
    BringToFront();
    Open(_animator.get());
    UpdateUI();
}

void SettingWindow::CloseButton() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

void SettingWindow::anim_OnClosed() {
    if (!onClosed) return;
    auto done = std::move(onClosed);
    onClosed = nullptr;
    done();
}

SettingWindow* SettingWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<SettingWindow> shell = BuildWindowShell<SettingWindow>("SettingWindow", parent, {860, 820});
    engine::Transform* p = shell.panel;
    auto* w = shell.window;
    Label("Title", p, Strings::Get("settings.title"), 64, {700, 100}, {0, 320});

    struct Row {
        const char* name;
        std::string text;
        const char* icon;
        engine::Ref<ui::Toggle>* field;
    } rows[] = {
        {"Music", Strings::Get("settings.music"), "art/icon_music.svg", &w->musicT},
        {"Fx", Strings::Get("settings.fx"), "art/icon_speaker.svg", &w->fxT},
        {"Notification", Strings::Get("settings.notifications"), "art/icon_bell.svg", &w->notifT},
    };
    float y = 150;
    for (const Row& r : rows) {
        engine::SceneObject* row = Box(r.name, p, {720, 140}, {0, y});
        auto* icon = Box("Icon", &row->transform(), {96, 96}, {300, 0})->AddComponent<ui::Image>(r.icon);
        icon->SetPreserveAspect(true);
        icon->SetRaycastTarget(false);
        if (std::string(r.icon) == "art/icon_music.svg" || std::string(r.icon) == "art/icon_speaker.svg")
            icon->SetColor(Palette::Teal);  // white glyphs need a tint on the cream panel
        Label("Label", &row->transform(), r.text, 52, {380, 110}, {80, 0});
        *r.field = UIToggle::BuildSwitch(&row->transform(), {-250, 0});
        y -= 170;
    }
    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-350, 330});
    engine::Ref<SettingWindow> self = w;
    close->onClick.AddListener([self] {
        if (self) self->CloseButton();
    });
    return w;
}

}  // namespace harfriz
