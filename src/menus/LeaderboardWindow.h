// The leaderboard window. It does not read the backend: showing it hands the player over to
// the game portal's companion app, or to the app store's page for it when the app is missing
// (the "store.pagePrefix" setting followed by the package id). Its row list is laid out where
// the window is built and filled by nothing in this game.
#pragma once

#include "menus/Window.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace harfriz {

class LeaderboardSlot;

class LeaderboardWindow : public Window {
  public:
    engine::Ref<engine::Animator> _animator;
    // Set where the window is built; no operation uses them.
    engine::Ref<LeaderboardSlot> slot;
    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::SceneObject> waitObject;
    engine::Ref<engine::ui::Text> nicknameTxt;
    engine::Ref<engine::SceneObject> tutHand;
    engine::Ref<engine::SceneObject> inMenu_tutHand;

    // Logs, then starts the companion app, or opens its store page when it is not installed.
    void Show();
    // Closes by the window convention ("show" false on `_animator`).
    void CloseButton();

    void CustomAwake() override {}
    void Start() override {}
    void ChangeNickname() {}
    void RefreshNickname() {}
    void anim_OnClosed() override {}
};

}  // namespace harfriz
