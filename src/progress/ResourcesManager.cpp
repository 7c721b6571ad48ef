/*
 * Loads the coin balance and the three hint stocks from the save store into fields, changes them
 * with saturating sums and writes each change back at once. The labels follow separately: Update
 * pulls _coins towards coinCount, and UpdateUI, repeated from OnEnable, prints _coins along with
 * the stock and price badges. OnCreate has to run before any change is made, because it replaces
 * the default amounts with the stored ones. The star total bypasses the fields and goes straight
 * to the store.
 */
#include "progress/ResourcesManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace {

// Sums that would leave int saturate instead of wrapping round to a negative fortune.
int SaturatingAdd(int a, long long b) {
    // The sum is taken in 64 bits because b is a long long: 2147483647 + 1 gives 2147483648 and is
    // then cut back to 2147483647.
    long long s = a + b;
    return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}

int NewStock(int stock, int change) {
    // A change of -5 on a stock of 2 gives 0, not -3.
    return std::max(0, SaturatingAdd(stock, change));
}

void ShowParent(engine::ui::Text* label, bool on) {
    if (!label) return;
    if (engine::Transform* parent = label->transform().parent()) parent->sceneObject().SetActive(on);
}

void UpdateBadge(engine::ui::Text* countTxt, engine::ui::Text* costTxt, int stock, int cost) {
    if (!countTxt) return;
    countTxt->SetText(Strings::Number(stock));
    if (costTxt) costTxt->SetText(Strings::Number(cost));
    // One badge at a time: a stock above 0 shows the count, a stock of 0 shows the price in its
    // place.
    ShowParent(countTxt, stock > 0);
    ShowParent(costTxt, stock == 0);
}

}  // namespace

void ResourcesManager::OnCreate() {
    p = this;
    coinCount = SaveRead::Int("CoinCount", coinCount);
    // Kept on purpose: stored saves spell the rearrange stock "reaarangeCount".
    reaarangeCount = SaveRead::Int("reaarangeCount", reaarangeCount);
    lightCount = SaveRead::Int("lightCount", lightCount);
    magCount = SaveRead::Int("magCount", magCount);
    ShareResource* share = ShareResource::instance();
    rearrangeCost = share->rearrangeCost;
    lightCost = share->lightCost;
    magCost = share->magCost;
}

void ResourcesManager::OnEnable() {
    UpdateUI();
    // Re-enabling must not stack a second repeating refresh on the first.
    CancelInvoke();
    InvokeRepeating([this] { UpdateUI(); }, 0, kLabelRefreshSeconds);
    _coins = static_cast<float>(coinCount);
}

void ResourcesManager::Update() {
    float target = static_cast<float>(coinCount);
    // Lerp closes a share of the gap, then MoveTowards takes up to 10 coins a second off the rest,
    // so the counter can land exactly on the target. With frames of 0.005 s the share is 0.5; from
    // 0.01 s it is 1 and the counter arrives in one frame.
    _coins = engine::Mathf::Lerp(_coins, target, std::min(1.0f, 100 * engine::Time::Delta()));
    _coins = engine::Mathf::MoveTowards(_coins, target, 10 * engine::Time::Delta());
}

void ResourcesManager::EarnCoin(int count) {
    coinCount = SaturatingAdd(coinCount, count);
    ORVEXAPI::SetInt("CoinCount", coinCount);
}

void ResourcesManager::EarnCoinStored(int count) {
    // A live wallet would not see this sum and would overwrite it with its own coinCount at its
    // next EarnCoin or UseCoin.
    ORVEXAPI::SetInt("CoinCount", SaturatingAdd(SaveRead::Int("CoinCount", kStartingCoins), count));
}

void ResourcesManager::UseCoin(int count) {
    // Widened before the minus sign, since negating INT_MIN as an int would overflow.
    coinCount = SaturatingAdd(coinCount, -static_cast<long long>(count));
    ORVEXAPI::SetInt("CoinCount", coinCount);
}

int ResourcesManager::Stars() {
    // A damaged total is rebuilt from the levels' own stars ("Star_c_l"), so that it never
    // re-locks a chapter the player has opened.
    return SaveRead::Int("Stars", 0, []() -> std::optional<int> {
        long long total = 0;
        for (const std::string& key : ORVEXAPI::KeysStartingWith("Star_"))
            total += std::max(0, SaveRead::Int(key, 0));
        return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    });
}

void ResourcesManager::SetStars(int value) {
    ORVEXAPI::SetInt("Stars", value);
}

void ResourcesManager::ChangeRearrangeCount(int count) {
    reaarangeCount = NewStock(reaarangeCount, count);
    ORVEXAPI::SetInt("reaarangeCount", reaarangeCount);
    UpdateUI();
}

void ResourcesManager::ChangeLightCount(int count) {
    lightCount = NewStock(lightCount, count);
    ORVEXAPI::SetInt("lightCount", lightCount);
    UpdateUI();
}

void ResourcesManager::ChangeMagCount(int count) {
    magCount = NewStock(magCount, count);
    ORVEXAPI::SetInt("magCount", magCount);
    UpdateUI();
}

void ResourcesManager::UpdateUI() {
    UpdateBadge(rearrangeCountTxt.get(), rearrangeCostTxt.get(), reaarangeCount, rearrangeCost);
    UpdateBadge(lightCountTxt.get(), lightCostTxt.get(), lightCount, lightCost);
    UpdateBadge(magCountTxt.get(), magCostTxt.get(), magCount, magCost);
    if (coinText) coinText->SetText(Strings::Number(static_cast<long long>(std::trunc(_coins))));
}

void ResourcesManager::Refresh() {
    // Only the label changes; _coins stays as it is, and the next UpdateUI prints it again.
    if (coinText) coinText->SetText(Strings::Number(coinCount));
}

}  // namespace harfriz
