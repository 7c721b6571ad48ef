// Who the engine is running for: the names the engine files things under and where the app's
// own files are. The engine knows no game; each program that links it supplies
// TheAppIdentity() once (the game does, in app/).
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
    // Settings come from environment variables with this prefix (PREFIX_KEY). PREFIXQUIET=1
    // also stops the log's echo to stderr (tests and scripts set it).
    std::string environmentPrefix;
    // Where assets are looked for after the folders settings name: the generated ones (built
    // by the build), then the source ones. Empty: "assets" under the working folder.
    std::string generatedAssetsFolder;
    std::string sourceAssetsFolder;
};

// Defined by the program that links the engine.
const AppIdentity& TheAppIdentity();

}  // namespace engine
