// The wallet of the current scene: coins, the star total and the three hint stocks, kept
// in the save store and written through at every change, with the coin counter and the
// hint badges' count and price labels.
//
// Stored entries: "CoinCount", "reaarangeCount", "lightCount", "magCount" (int, absent: the
// field values below) and "Stars" (int, absent 0). Coins are not clamped at zero: callers
// compare coinCount with a price before UseCoin. Hint stocks never go below 0.
//
// One per scene; ResourcesManager::p is the one created last (empty once it is gone).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace harfriz {

class ResourcesManager : public engine::Behaviour {
  public:
    // ---- fields, in the game's declaration order ----
    static inline engine::PerEngine<engine::Ref<ResourcesManager>> p{"ResourcesManager.p"};
    engine::Ref<engine::ui::Text> coinText;
    static constexpr int kStartingCoins = 0;
    int coinCount = kStartingCoins;  // the starting amount when nothing is stored
    int reaarangeCount = 3;
    int rearrangeCost = 0;  // replaced at creation by ShareResource's price
    int lightCount = 2;
    int lightCost = 0;
    int magCount = 1;
    int magCost = 0;
    // Optional: each label's parent is the badge that is shown or hidden.
    engine::Ref<engine::ui::Text> rearrangeCountTxt, rearrangeCostTxt, lightCountTxt, lightCostTxt,
        magCountTxt, magCostTxt;
    float _coins = 0;  // the amount on the counter; follows coinCount
    bool changingCount = false;

    void EarnCoin(int count);
    // Pays into the stored balance when no wallet lives in the scene (a reward that arrives
    // while a scene without a wallet is shown); the next wallet reads it.
    static void EarnCoinStored(int count);
    void UseCoin(int count);
    // The star total, read from and written to the store every time (nothing is cached).
    static int Stars();
    static void SetStars(int value);
    void ChangeRearrangeCount(int count);
    void ChangeLightCount(int count);
    void ChangeMagCount(int count);
    void UpdateUI();
    // The counter jumps to coinCount now (right after a hint is paid).
    void Refresh();

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

    static constexpr float kLabelRefreshSeconds = 0.01f;
};

}  // namespace harfriz
