// The desktop's stand-in for the game portal's SDK class (ZANDAR::packageName), registered
// in the engine's Java bridge. It keeps the player's portal account, coins and scores in
// "zandar_portal.json" in the data folder:
//   {"loggedIn": bool, "games": {"<game>": {"coins": int, "scores": [number, ...]}}}
// initSdk reports the account ("isUserLoggedIn" "true"/"false"), the game's coins and the
// time zone (setting "portal.timeZone"; default the machine's zone from TZ or
// /etc/timezone, else "UTC"). openLoginScreen asks for the login overlay; when the player
// logs in there the result reaches the "ZANDAR" object's getLoginStatus("success") on the
// main thread. A damaged file is moved aside as "zandar_portal.json.corrupt" and the portal
// starts empty.
#pragma once

#include <string>

#include "engine/services/JavaBridge.h"

namespace harfriz::portal {

inline constexpr const char* kFileName = "zandar_portal.json";

void RegisterStandIn(engine::java::Bridge& bridge);

// The login overlay's side: whether a login screen was asked for, and the player's answer.
bool LoginScreenOpen();
void AnswerLogin(bool loggedIn);

// The stored account (tests and the overlay).
bool StoredLoggedIn();
int StoredCoins(const std::string& game);

}  // namespace harfriz::portal
