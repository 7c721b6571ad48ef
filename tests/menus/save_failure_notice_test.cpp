// The save-failure notice comes on whatever page is up as soon as the first write fails, and
// again on the next page when its page went before the player closed it; once closed, never.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/backend/headless/Harness.h"
#include "engine/platform/AtomicFile.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/LevelLoader.h"
#include "menus/SaveFailureNotice.h"
#include "presentation/Farsi.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;

namespace {

std::vector<DialogueWindow*> Notices(engine::Harness& h) {
    const std::string text = Farsi::ToFarsi(SaveFailureNotice::Message(ORVEXAPI::SaveFolder().string()));
    std::vector<DialogueWindow*> out;
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w->descText && w->descText->text() == text) out.push_back(w);
    return out;
}

}  // namespace

TEST(SaveFailureNotice, ComesOnThePageThatIsUpAndStaysUntilClosed) {
    engine::Harness h;
    RegisterScenes();
    h.LoadScene("Start");
    h.Step();
    engine::SetAtomicWriteHookForTests(
        [](const std::filesystem::path&) { throw std::runtime_error("disk full"); });
    ORVEXAPI::SetInt("CoinCount", 5);  // a new player's first write, on the logo page
    h.Step();
    EXPECT_EQ(Notices(h).size(), 1u) << "on the logo page, the frame after the failure";

    // The page goes before the player has read it: the loading page tells again.
    h.LoadScene(LevelLoader::kSceneName);
    h.Step();
    h.Step();
    std::vector<DialogueWindow*> shown = Notices(h);
    ASSERT_EQ(shown.size(), 1u) << "on the loading page";
    shown.front()->CloseButton();
    h.RunFor(1);

    h.LoadScene("Start");
    h.RunFor(0.5f);
    ORVEXAPI::SetInt("CoinCount", 6);
    h.RunFor(0.5f);
    engine::SetAtomicWriteHookForTests({});
    EXPECT_TRUE(Notices(h).empty()) << "told once per run";
}
