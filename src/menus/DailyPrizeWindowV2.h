// The daily gift, second version: a five-day streak. Each new consecutive day opens the
// next day's button; a claim draws one reward from that day's list of the tunables
// (dailyReward_day1 .. dailyReward_day5) and shows it on the reward panel. Missing a day
// (or a clock set back) restarts the streak; unclaimed earlier days stay open; after day 5
// the streak starts again at day 1. Like the first version, every start plans the reminder
// notifications again and quitting with notifications off cancels them. The streak's rules
// are DailyStreak in progress/DailyPrize.h.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/PerEngine.h"
#include "menus/Window.h"
#include "progress/DailyPrize.h"
#include "progress/ShareResource.h"

namespace engine {
class Animation;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace harfriz {

class DailyPrizeWindowV2 : public Window {
  public:
    // ---- fields, in the game's declaration order ----
    engine::Ref<engine::Animator> _animator;
    static inline engine::PerEngine<engine::Ref<DailyPrizeWindowV2>> instance{"DailyPrizeWindowV2.instance"};
    std::array<std::string, 4> prizeIcons;  // same order as DailyPrizeWindow::prizes
    // The reward panel, with "root/GiftRoot/Gift" (image) and its child "Text".
    engine::Ref<engine::SceneObject> boxRewardTransform;
    engine::Ref<engine::Animation> giftBoxAnimation;            // plays "OpenGift"
    std::vector<engine::Ref<engine::ui::Button>> claimButtons;  // one per streak day, in day order
    engine::Ref<engine::ui::Text> hintTxt;                      // what to do now, or when the next day opens

    void CustomAwake() override;
    // Moves the streak to today, shows the open days' buttons, opens when one is open.
    void Start() override;
    void OnApplicationQuit() override;
    void Show();
    void Hide();
    void Claim_Day1() { ClaimDay(1); }
    void Claim_Day2() { ClaimDay(2); }
    void Claim_Day3() { ClaimDay(3); }
    void Claim_Day4() { ClaimDay(4); }
    void Claim_Day5() { ClaimDay(5); }
    void OpenBox(const Tunables::DailyRewardItem& item);
    void ResetDays();

    int day() const { return DailyStreak::day(); }
    void SetDay(int value) { DailyStreak::SetDay(value); }
    StoredDateTime SeenTime() const;
    void SetSeenTime(const engine::Date& value) { DailyStreak::SetSeenTime(value); }
    bool GetDayCollectFlag(int d) const { return DailyStreak::GetDayCollectFlag(d); }
    void SetDayCollectFlag(int d, bool value) { DailyStreak::SetDayCollectFlag(d, value); }

    // A ready-made window under `parent` (a canvas): five day buttons, the gift box, the
    // reward panel and a close control, wired and hidden.
    static DailyPrizeWindowV2* Build(engine::Transform* parent);

  private:
    // Day `n` (1..5): one random item of its list; a day that is not open pays nothing.
    void ClaimDay(int n);
    void ShowPrompt();
};

}  // namespace harfriz
