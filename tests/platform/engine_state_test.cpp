// Preferences, settings and folder overrides belong to the engine that runs: what is set up
// before it starts is taken over, and nothing carries into the next engine.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "tests/platform/TempDataFolder.h"

namespace engine {
namespace {

std::unique_ptr<Engine> MakeEngine() {
    return std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
}

TEST(EngineState, TheEngineTakesOverTheSetUpAndTheNextOneStartsClean) {
    harfriz_test::TempDataFolder data;  // set before any engine runs
    Settings::Set("test.engineState", "first");
    {
        auto first = MakeEngine();
        EXPECT_EQ(Paths::DataFolder(), data.Path());
        EXPECT_EQ(Settings::GetString("test.engineState"), "first");
        Prefs::SetInt("test.engineState", 5);
        Settings::Set("test.engineState", "changed");
    }
    // Nothing set inside the first engine is left for the next one.
    Paths::SetDataFolderOverride(data.Path());
    auto second = MakeEngine();
    EXPECT_EQ(Settings::GetString("test.engineState", "none"), "none");
    // The preferences file is the same, so its value is read back; the in-memory set is new.
    EXPECT_EQ(Prefs::GetInt("test.engineState"), 5);
    Prefs::DeleteAll();
}

}  // namespace
}  // namespace engine
