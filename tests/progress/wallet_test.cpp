/*
 * Checks the player's wallet: coins, three stocks of hints and stars, and the labels that show
 * them. Each change goes to the stored values through ORVEXAPI at once, while the coin label
 * catches up frame by frame. A wallet reads the stored values when it is made, and
 * ResourcesManager::p then points to it. MakeWallet builds the objects that the fixture's tests
 * work on.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Text.h"
#include "progress/ResourcesManager.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"
#include "text/Strings.h"

using namespace harfriz;
using engine::ui::Text;

namespace {

// googletest builds a new fixture for each test, so each one gets its own harness.
class WalletTest : public ::testing::Test {
  protected:
    engine::Harness h;

    // A wallet with a coin counter and the three hint badges (a count and a price label
    // each, every label under its own badge object).
    ResourcesManager* MakeWallet(int editorCoins = 0) {
        // The scope stays open until the return, so the coins and labels are in place before it
        // closes. Tests read the loaded counts right after this call, without stepping a frame.
        engine::World::BuildScope scope(h.world());
        auto* o = h.world().Create("Wallet");
        auto* w = o->AddComponent<ResourcesManager>();
        w->coinCount = editorCoins;
        w->coinText = Label(o, "Coins");
        w->rearrangeCountTxt = Label(o, "ReCount");
        w->rearrangeCostTxt = Label(o, "ReCost");
        w->lightCountTxt = Label(o, "LightCount");
        w->lightCostTxt = Label(o, "LightCost");
        w->magCountTxt = Label(o, "MagCount");
        w->magCostTxt = Label(o, "MagCost");
        return w;
    }
    Text* Label(engine::SceneObject* parent, const std::string& name) {
        auto* badge = h.world().Create(name + "Badge", &parent->transform());
        return h.world().Create(name, &badge->transform())->AddComponent<Text>();
    }
    // The wallet switches the badge object and not the label, so the parent's own active flag is
    // what counts.
    static bool BadgeShown(const engine::Ref<Text>& t) {
        return t->transform().parent()->sceneObject().activeSelf();
    }
};

}  // namespace

TEST_F(WalletTest, FreshInstallDefaults) {
    ResourcesManager* w = MakeWallet();
    h.Step();
    EXPECT_EQ(w->coinCount, 0);
    EXPECT_EQ(w->reaarangeCount, 3);
    EXPECT_EQ(w->lightCount, 2);
    EXPECT_EQ(w->magCount, 1);
    EXPECT_EQ(ResourcesManager::Stars(), 0);
    // Prices are compared with ShareResource and not with numbers, so the test still holds when
    // the shipped prices change.
    EXPECT_EQ(w->rearrangeCost, ShareResource::instance()->rearrangeCost);
    EXPECT_EQ(w->lightCost, ShareResource::instance()->lightCost);
    EXPECT_EQ(w->magCost, ShareResource::instance()->magCost);
    EXPECT_EQ(ResourcesManager::p.get(), w);
    EXPECT_EQ(w->coinText->text(), "۰");
}

TEST_F(WalletTest, EditorCoinsStartAFreshInstallAndStoredValuesWin) {
    MakeWallet(120);
    EXPECT_EQ(ResourcesManager::p->coinCount, 120);
    // The first wallet found nothing stored and kept its 120 coins. With 7 stored, the second
    // wallet must ignore the same 120.
    ORVEXAPI::SetInt("CoinCount", 7);
    ORVEXAPI::SetInt("magCount", 4);
    ResourcesManager* w = MakeWallet(120);
    EXPECT_EQ(w->coinCount, 7);
    EXPECT_EQ(w->magCount, 4);
    EXPECT_EQ(ResourcesManager::p.get(), w) << "p follows the wallet created last";
}

TEST_F(WalletTest, HintStocksNeverGoBelowZeroAndAreStored) {
    ResourcesManager* w = MakeWallet();
    struct Case {
        // Start, change and result: 3 - 5 would be -2 and is held at 0, while 3 - 3 reaches 0
        // without the limit.
        int start, change, result;
    } cases[] = {{0, -1, 0}, {3, -5, 0}, {3, -3, 0}, {1, 2, 3}, {2, -1, 1}};
    for (auto c : cases) {
        w->magCount = c.start;
        w->ChangeMagCount(c.change);
        EXPECT_EQ(w->magCount, c.result) << c.start << "+" << c.change;
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(ORVEXAPI::GetInt("magCount", -1), c.result);
        w->lightCount = c.start;
        w->ChangeLightCount(c.change);
        EXPECT_EQ(ORVEXAPI::GetInt("lightCount", -1), c.result);
        w->reaarangeCount = c.start;
        w->ChangeRearrangeCount(c.change);
        EXPECT_EQ(ORVEXAPI::GetInt("reaarangeCount", -1), c.result);
    }
}

TEST_F(WalletTest, BadgeShowsTheStockOrThePrice) {
    ResourcesManager* w = MakeWallet();
    w->ChangeRearrangeCount(-2);  // 3 -> 1
    EXPECT_EQ(w->rearrangeCountTxt->text(), "۱");
    EXPECT_TRUE(BadgeShown(w->rearrangeCountTxt));
    EXPECT_FALSE(BadgeShown(w->rearrangeCostTxt));
    // Takes the stock from 1 to 0, the point where the count badge gives way to the price badge.
    w->ChangeRearrangeCount(-1);
    EXPECT_EQ(w->rearrangeCostTxt->text(), Strings::Number(w->rearrangeCost));
    EXPECT_FALSE(BadgeShown(w->rearrangeCountTxt));
    EXPECT_TRUE(BadgeShown(w->rearrangeCostTxt));
    // The other two still have stock.
    EXPECT_TRUE(BadgeShown(w->magCountTxt));
    EXPECT_FALSE(BadgeShown(w->magCostTxt));
}

TEST_F(WalletTest, CoinsAreStoredAtOnceAndTheCounterFollows) {
    ResourcesManager* w = MakeWallet();
    h.Step();
    w->EarnCoin(300);
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 300);
    // Still the old number: the sum is stored at once, but the label moves only when a frame runs.
    EXPECT_EQ(w->coinText->text(), "۰");
    h.Step(1.0f / 60);
    EXPECT_EQ(w->coinText->text(), "۳۰۰") << "at 60 frames per second the counter jumps";
    w->UseCoin(75);
    // 300 - 75 - 500 = -275.
    w->UseCoin(500);  // not clamped; callers check the price first
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), -275);
    // Brings the label up to date without a frame step.
    w->Refresh();
    EXPECT_EQ(w->coinText->text(), "-۲۷۵");
}

TEST_F(WalletTest, CounterGlidesAboveAHundredFramesPerSecond) {
    ResourcesManager* w = MakeWallet();
    h.Step();
    w->EarnCoin(1000);
    // Half of the way from 0 to 1000 is 500, and the small fixed step makes it 500.05.
    h.Step(1.0f / 200);  // lerp factor 0.5, then at most 0.05 further
    EXPECT_NEAR(w->_coins, 500.05f, 0.01f);
    // Halving alone would never quite arrive. After about 14 frames the rest is under 0.05 (500 /
    // 2^14 is about 0.03), and the fixed step closes it, so 40 frames are plenty.
    h.Steps(40, 1.0f / 200);
    EXPECT_EQ(w->coinText->text(), "۱۰۰۰");
}

TEST_F(WalletTest, HugeSumsSaturate) {
    ResourcesManager* w = MakeWallet();
    w->EarnCoin(2000000000);
    // The true sum, 4000000000, is beyond INT_MAX (2147483647); a plain int addition would
    // overflow, which is undefined behaviour in C++.
    w->EarnCoin(2000000000);
    EXPECT_EQ(w->coinCount, INT_MAX);
    w->magCount = 1;
    w->ChangeMagCount(INT_MAX);
    EXPECT_EQ(w->magCount, INT_MAX);
}

TEST_F(WalletTest, StarsAreReadAndWrittenThroughTheStore) {
    // Needs no wallet object: stars are read from the store on each call, so a value written there
    // directly is seen too.
    ResourcesManager::SetStars(5);
    EXPECT_EQ(ORVEXAPI::GetInt("Stars", 0), 5);
    ORVEXAPI::SetInt("Stars", 9);
    EXPECT_EQ(ResourcesManager::Stars(), 9);
}
