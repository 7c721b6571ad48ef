/*
 * Pays the invitation reward at most once, guarded by a flag in the save store, and supplies the
 * texts that go with it.
 */
#include "progress/Invitation.h"

#include "engine/core/Log.h"
#include "progress/GameAnalytics.h"
#include "progress/ResourcesManager.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz::invitation {

bool Collected() {
    return SaveRead::Bool("collectInvite", false);
}

// The flag is set only after the coins are paid, so a call without a wallet leaves it unset and a
// later share can still pay.
bool PayOnce() {
    if (Collected()) return false;
    ResourcesManager* wallet = ResourcesManager::p.get();
    if (!wallet) {
        engine::Log::Error("invitation: no wallet in this scene; the reward waits for the next share");
        return false;
    }
    // Read once, so the wallet and the analytics event get the same amount.
    const int coins = ShareResource::instance()->invitePrizeCoin;
    wallet->EarnCoin(coins);
    analytics::Source("Coin", static_cast<float>(coins), "IAP", "INVITE");
    ORVEXAPI::SetBool("collectInvite", true);
    return true;
}

std::string RewardMessage(int coins) {
    return Strings::Format("invite.reward", {coins});
}

std::string ShareText() {
    const std::string& tuned = ShareResource::instance()->inviteText;
    return tuned.empty() ? Strings::Get("invite.shareText") : tuned;
}

}  // namespace harfriz::invitation
