// The game's names, given to the engine: its platform layer files things under them. Stored data,
// the device id and the environment settings depend on them: they never change.
#include "engine/platform/AppIdentity.h"

namespace engine {

const AppIdentity& TheAppIdentity() {
    static const AppIdentity identity{
        .displayName = "Harfriz",
        .name = "harfriz",
        .packageId = "ir.harfriz.game",
        .dataFolderName = "harfriz",
        .environmentPrefix = "HARFRIZ_",
    };
    return identity;
}

}  // namespace engine
