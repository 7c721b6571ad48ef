// Who the engine is running for: the names the platform layer files things under. The engine
// knows no game; each program that links it supplies TheAppIdentity() once (the game does).
#pragma once

#include <string>

namespace engine {

struct AppIdentity {
    // The window title.
    std::string displayName;
    // Mixed into the device id, so two apps on one machine report different ids.
    std::string name;
    // The store's package name: the default of the "app.packageId" setting.
    std::string packageId;
    // The folder under the user's data and cache homes ($XDG_DATA_HOME/<folder>, ...).
    std::string dataFolderName;
    // Settings come from environment variables with this prefix (PREFIX_KEY).
    std::string environmentPrefix;
};

// Defined by the program that links the engine.
const AppIdentity& TheAppIdentity();

}  // namespace engine
