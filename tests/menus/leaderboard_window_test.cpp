#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "menus/LeaderboardWindow.h"

using namespace harfriz;

namespace {

struct ShowCase {
    const char* installed;
    bool startsApp;
};

TEST(LeaderboardWindow, ShowStartsTheCompanionAppOrOpensItsStorePage) {
    for (ShowCase c : {ShowCase{"com.mirabex.vostrel", true}, ShowCase{"", false}}) {
        engine::Harness h;
        engine::Settings::Set("android.installedPackages", c.installed);
        engine::Settings::Set("store.pagePrefix", "https://store.example/app/");
        auto* w = engine::CreateObject("LeaderboardWindow")->AddComponent<LeaderboardWindow>();
        w->Show();
        EXPECT_TRUE(h.log().Contains("leader board window show ...."));
        EXPECT_EQ(h.log().Contains("startActivity com.mirabex.vostrel"), c.startsApp) << c.installed;
        if (c.startsApp)
            EXPECT_TRUE(h.backend().openedUrls().empty());
        else
            EXPECT_EQ(h.backend().openedUrls(),
                      std::vector<std::string>{"https://store.example/app/com.mirabex.vostrel"});
        engine::Settings::Reset();
    }
}

TEST(LeaderboardWindow, CloseButtonClearsShow) {
    engine::Harness h;
    engine::SceneObject* obj = engine::CreateObject("LeaderboardWindow");
    auto* animator = obj->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::Window());
    auto* w = obj->AddComponent<LeaderboardWindow>();
    w->_animator = animator;
    animator->SetBool("show", true);
    w->CloseButton();
    EXPECT_FALSE(animator->GetBool("show"));
}

}  // namespace
