// The leaderboard window. In this game it shows no board: opening it hands the player over
// to the game portal's companion app, or, where that app is not installed (always on the
// desktop), opens the app's store page in the browser: the "store.pagePrefix" setting
// followed by the companion's package id.
#pragma once

#include "engine/core/Ref.h"
#include "menus/Window.h"

namespace engine {
class Animator;
}

namespace harfriz {

class LeaderboardWindow : public Window {
public:
    static constexpr const char* kCompanionPackage = "com.mirabex.vostrel";
    engine::Ref<engine::Animator> _animator;

    void Show();
    void CloseButton();
};

}  // namespace harfriz
