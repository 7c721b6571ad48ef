// The one-time invitation reward: the first share ever started pays
// ShareResource::invitePrizeCoin coins, once per installation (save-store entry
// "collectInvite", bool, absent false).
#pragma once

#include <string>

namespace harfriz::invitation {

bool Collected();
// Pays the reward into the current wallet and records it; false (paying nothing) when it
// was paid before or there is no wallet.
bool PayOnce();
// The dialog's message ("invite.reward" with the coin count).
std::string RewardMessage(int coins);
// The text an invitation shares: the tunable inviteText when set, else "invite.shareText".
std::string ShareText();

}  // namespace harfriz::invitation
