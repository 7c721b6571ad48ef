// The daily gift, first version: on the first start of each new calendar day (not on the
// day of installation) the window opens by itself and the player opens one of the gift
// boxes for a random gift: coins in the tunable range, or one magnifier, rearrange or light.
// A second opening on the same day shows the claimed view, which says when the next gift
// comes; so does a date set back before the last claim, saying why there is none. Every start also plans the
// reminder notifications again, and quitting with notifications switched off cancels them.
// The dates and their rules are in progress/DailyPrize.h.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PerEngine.h"
#include "engine/platform/Calendar.h"
#include "menus/Window.h"

namespace engine::ui {
class Text;
}

namespace harfriz {

class DailyPrizeWindow : public Window {
  public:
    // ---- fields, in the game's declaration order ----
    engine::Ref<engine::Animator> _animator;
    static inline engine::PerEngine<engine::Ref<DailyPrizeWindow>> instance{"DailyPrizeWindow.instance"};
    // Each box: an animation player with "OpenGift" and "HideGift", and the gift image at
    // "root/GiftRoot/Gift" with a child "Text".
    std::vector<engine::Ref<engine::SceneObject>> boxes;
    std::array<std::string, 4> prizes;  // icons: coins, magnifier, rearrange, light
    engine::Ref<engine::SceneObject> claimBTN;
    engine::Ref<engine::SceneObject> giftsRoot;
    engine::Ref<engine::SceneObject> claimedView;
    engine::Ref<engine::SceneObject> openBox;
    engine::Ref<engine::ui::Text> hintTxt;     // over the boxes: what to do now
    engine::Ref<engine::ui::Text> claimedTxt;  // the claimed view: when the next gift comes
    int giftRandomIndex = 0;
    int giftCount = 0;

    static constexpr float kClaimButtonDelay = 1.0f;
    static constexpr float kGlideFactor = 4.0f;

    void CustomAwake() override;
    // Opens the window on a new day, plans the reminders and records today's start.
    void Start() override;
    void Show();
    // Opens box `index` and pays its gift. Once today's gift is claimed a further box pays
    // nothing (a quick second tap while the first box opens is not a second gift), nor does
    // any box while the device's date lies before the last claim's day.
    void OpenBox(int index);
    // The claim button: closes the window.
    void ClaimGift();
    void Hide();
    void Update() override;
    void OnApplicationQuit() override;

    static engine::Date GetToday();
    static std::string GetNotifTitle();
    static std::string GetNotifMessage();
    static void ClearNotifs();
    static void CreateNotifs();
    static void ManageNotifs();

    // A ready-made window under `parent` (a canvas): three gift boxes, the claim button, the
    // claimed view and a close control, wired and hidden.
    static DailyPrizeWindow* Build(engine::Transform* parent);
};

}  // namespace harfriz
