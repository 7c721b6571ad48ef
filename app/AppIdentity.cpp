// The game's names, given to the engine: its platform layer files things under them. Stored data,
// the device id and the environment settings depend on them: they never change.
#include "engine/core/AppIdentity.h"

// The build tree's asset folders (set by the build); without them, "assets" under the working
// folder. An installed game points elsewhere with HARFRIZ_ASSETS_DIR or --assets.
#ifndef HARFRIZ_SOURCE_ASSETS
#define HARFRIZ_SOURCE_ASSETS "assets"
#endif
#ifndef HARFRIZ_GENERATED_ASSETS
#define HARFRIZ_GENERATED_ASSETS "assets"
#endif

namespace engine {

const AppIdentity& TheAppIdentity() {
    static const AppIdentity identity{
        .displayName = "Harfriz",
        .name = "harfriz",
        .packageId = "ir.harfriz.game",
        .dataFolderName = "harfriz",
        .environmentPrefix = "HARFRIZ_",
        .generatedAssetsFolder = HARFRIZ_GENERATED_ASSETS,
        .sourceAssetsFolder = HARFRIZ_SOURCE_ASSETS,
    };
    return identity;
}

}  // namespace engine
