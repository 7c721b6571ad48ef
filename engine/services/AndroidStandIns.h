// The desktop's stand-ins for the Android platform classes the game reaches through the
// Java bridge:
//   kPlayerClass (static field "currentActivity") -> the activity:
//     getApplicationContext() -> the context; getPackageName() -> PackageIdentifier();
//     getPackageManager() -> the package manager; startActivity(intent) -> logs the start.
//   package manager: getLaunchIntentForPackage(String) -> an intent (field "package") for a
//     package listed in the "android.installedPackages" setting (comma-separated; default
//     none), else null; getPackageInfo(String, int) -> an object with the int field
//     "versionCode" (setting "app.versionCode", default 1) and "versionName".
#pragma once

#include "engine/services/JavaBridge.h"

namespace engine::java {

// The engine's player class (named after the engine, never after the game it runs).
inline constexpr const char* kPlayerClass = "engine.android.GamePlayer";

void RegisterAndroidStandIns(Bridge& bridge);

}  // namespace engine::java
