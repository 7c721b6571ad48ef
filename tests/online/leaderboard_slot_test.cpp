/*
 * Binds leaderboard rows to a slot built by hand and checks what each of its objects shows. A
 * fixture makes the slot with its labels and markers as children of one root, and a table of rows
 * gives the expected result. Each row gets its own fixture, so no state passes from one case to
 * the next.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Text.h"
#include "online/LeaderboardSlot.h"
#include "presentation/Farsi.h"
#include "text/Strings.h"

using namespace harfriz;

namespace {

// The harness is declared first because members are built in that order, and the root and slot
// need it running.
struct SlotFixture {
    engine::Harness harness;
    engine::SceneObject* root = engine::CreateObject("slot");
    LeaderboardSlot* slot = root->AddComponent<LeaderboardSlot>();

    engine::ui::Text* Label(const char* name) {
        return engine::CreateObject(name, &root->transform())->AddComponent<engine::ui::Text>();
    }
    SlotFixture() {
        slot->back = engine::CreateObject("back", &root->transform());
        slot->me = engine::CreateObject("me", &root->transform());
        slot->rankBadge = engine::CreateObject("badge", &root->transform());
        slot->rankTxt = Label("rank");
        slot->nameTxt = Label("name");
        slot->scoreTxt = Label("score");
        slot->coinTxt = Label("coin");
        // Starts hidden, so the activeSelf check proves that Bind itself shows the slot.
        root->SetActive(false);
    }
};

TEST(LeaderboardSlot, BindShowsTheRow) {
    struct Case {
        int index;
        LeaderboardRow row;
        bool back, me, badge;
        const char* rank;
        const char* score;
        const char* coin;
    } cases[] = {
        {0, {1, false, 1, "سارا", "", 1234, 15, 0}, true, false, true, "1", "123", "15"},
        {1, {2, true, 4, "Ali", "", -25, 0, 0}, false, true, false, "4", "-2", "0"},
        {2, {3, false, 12, "", "", 9, 3, 0}, true, false, false, "12", "0", "3"},
    };
    for (const auto& c : cases) {
        SlotFixture f;
        f.slot->Bind(c.index, c.row);
        EXPECT_TRUE(f.root->activeSelf());
        EXPECT_EQ(f.slot->back->activeSelf(), c.back) << c.index;
        EXPECT_EQ(f.slot->me->activeSelf(), c.me) << c.index;
        EXPECT_EQ(f.slot->rankBadge->activeSelf(), c.badge) << c.index;
        EXPECT_EQ(f.slot->rankTxt->text(), Strings::Digits(c.rank));
        EXPECT_EQ(f.slot->nameTxt->text(), Farsi::ToFarsi(c.row.nickname));
        EXPECT_EQ(f.slot->scoreTxt->text(), Strings::Digits(c.score));
        EXPECT_EQ(f.slot->coinTxt->text(), Strings::Digits(c.coin));
    }
}

}  // namespace
