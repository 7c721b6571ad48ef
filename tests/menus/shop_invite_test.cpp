#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/InviteWindow.h"
#include "menus/MenuStyle.h"
#include "menus/ShopWindow.h"
#include "presentation/Farsi.h"
#include "progress/ResourcesManager.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;

namespace {

class ShopInviteTest : public ::testing::Test {
protected:
    engine::Harness h;
    engine::ui::Canvas* canvas = nullptr;
    ResourcesManager* wallet = nullptr;

    void SetUp() override {
        canvas = menus::MakeCanvas("Canvas", 0);
        DialogueWindow::MakeDialoguePrefab()->Instantiate(&canvas->transform());
        wallet = engine::CreateObject("ResourcesManager")->AddComponent<ResourcesManager>();
        h.Step();
    }
    // The dialogs raised so far (the hidden template is not one).
    std::vector<DialogueWindow*> Dialogs() {
        std::vector<DialogueWindow*> out;
        for (auto* d : canvas->sceneObject().GetComponentsInChildren<DialogueWindow>(true))
            if (d != DialogueWindow::instance.get()) out.push_back(d);
        return out;
    }
};

}  // namespace

TEST_F(ShopInviteTest, TheFirstShareOfAnyKindPaysOnceWithItsDialog) {
    InviteWindow* w = InviteWindow::Build(&canvas->transform());
    h.Step();
    w->Show();
    EXPECT_TRUE(w->GetComponent<engine::Animator>()->GetBool("show"));
    EXPECT_EQ(w->addCoinText->text(), Farsi::ToFarsi("+300    "));

    const int coins = wallet->coinCount;
    w->Sms();
    EXPECT_EQ(wallet->coinCount, coins + 300);
    EXPECT_TRUE(ORVEXAPI::GetBool("collectInvite", false));
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->descText->text(), Farsi::ToFarsi("300 Coins for inviting friends increased ."));
    EXPECT_EQ(dialogs[0]->titleText->text(), Farsi::ToFarsi("Gift"));
    EXPECT_TRUE(dialogs[0]->button1->sceneObject().activeSelf());
    EXPECT_EQ(dialogs[0]->button1_txt->text(), Farsi::ToFarsi("Button1"));
    EXPECT_FALSE(dialogs[0]->button2->sceneObject().activeSelf());

    for (void (InviteWindow::*share)() : {&InviteWindow::Email, &InviteWindow::Sms, &InviteWindow::More}) {
        (w->*share)();
        EXPECT_EQ(wallet->coinCount, coins + 300);
    }
    EXPECT_EQ(Dialogs().size(), 1u);

    // Also after a restart: the reward belongs to the installation.
    ORVEXAPI::ReloadForTests();
    w->More();
    EXPECT_EQ(wallet->coinCount, coins + 300);
}

TEST_F(ShopInviteTest, APurchaseCreditsTheFirstPackWithItsSkuAndIgnoresUnknownOnes) {
    ShopWindow* shop = ShopWindow::Build(&canvas->transform());
    h.Step();
    EXPECT_EQ(ShopWindow::instance.get(), shop);
    shop->items = {{"small", 10000, 100}, {"big", 50000, 700}, {"small", 90000, 999}};
    const int coins = wallet->coinCount;
    shop->PurchasedSuccessful("small", "token");
    EXPECT_EQ(wallet->coinCount, coins + 100);
    shop->PurchasedSuccessful("nothing", "token");
    shop->PurchasedSuccessful("", "");
    EXPECT_EQ(wallet->coinCount, coins + 100);
    shop->PurchasedSuccessful("big", "");
    EXPECT_EQ(wallet->coinCount, coins + 800);
}
