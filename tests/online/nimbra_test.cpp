// Push start-up on the desktop's push service: the availability check, the topic, the
// permission, and a token that never reaches the log.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/platform/Settings.h"
#include "online/NimbraManager.h"
#include "tests/services/PumpUntil.h"

namespace {

using harfriz::NimbraManager;

// The harness exists before SetUp runs, so the zero delay goes into the settings of the running
// engine; Reset removes it while that engine is still alive.
class Nimbra : public ::testing::Test {
  protected:
    void SetUp() override { engine::Settings::Set("push.delay", "0"); }
    void TearDown() override { engine::Settings::Reset(); }
    engine::Harness h;
};

TEST_F(Nimbra, StartsSubscribesAndAsksForPermission) {
    std::string token;
    // Listens before the manager exists, so a token sent during start-up is not missed.
    h.engine().push().TokenReceived.AddListener([&](const std::string& t) { token = t; });
    auto* n = h.world().Create("NimbraManager")->AddComponent<NimbraManager>();
    h.Step();
    EXPECT_TRUE(h.log().Contains("Nimbra manager starts"));
    // Start-up finishes over several callbacks, so the test pumps until the permission request,
    // awaited as the last step, is logged. ASSERT stops here on a timeout, since the checks below
    // rely on a finished start-up.
    ASSERT_TRUE(
        harfriz_test::PumpUntil(h, [&] { return h.log().Contains("RequestPermissionAsync completed"); }));
    EXPECT_EQ(n->dependencyStatus, engine::push::DependencyStatus::Available);
    EXPECT_TRUE(n->isNimbraInitialized);
    EXPECT_TRUE(h.log().Contains("ZandarLog: Nimbra initialized"));
    EXPECT_TRUE(h.log().Contains("ZandarLog: Nimbra Messaging Initialized"));
    auto& push = static_cast<engine::push::SimulatedPushService&>(h.engine().push());
    EXPECT_EQ(push.topics(), std::set<std::string>{"TestTopic"});
    EXPECT_TRUE(push.permissionGranted());
    // An empty token would make the log search below meaningless, so it ends the test.
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(h.log().Contains("ZandarLog: Received Registration Token"));
    EXPECT_FALSE(h.log().Contains(token));
}

TEST_F(Nimbra, AnUnavailableServiceStopsWithTheStatusName) {
    // Must be set before the manager's first step, which begins the availability check.
    engine::Settings::Set("push.available", "false");
    auto* n = h.world().Create("NimbraManager")->AddComponent<NimbraManager>();
    h.Step();
    ASSERT_TRUE(harfriz_test::PumpUntil(h, [&] { return h.log().Contains("Could not resolve"); }));
    // The wait matched only the start of the message; this also requires the Error level and the
    // status written as a name.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error,
                                 "Could not resolve all Nimbra dependencies: UnavailableOther"));
    EXPECT_FALSE(n->isNimbraInitialized);
}

// Calls LogTaskCompletion directly with hand-made results and never steps the engine. Only the
// completed result returns true; a failed one also logs its error name after "Error.", here
// "Error.Unknown: ".
TEST_F(Nimbra, TaskCompletionIsFalseForCancelledOrFailedTasks) {
    auto* n = h.world().Create("NimbraManager")->AddComponent<NimbraManager>();
    engine::push::TaskResult cancelled{.cancelled = true},
        failed{.faulted = true, .errorCode = 3, .errorName = "Unknown"}, done{.completed = true};
    EXPECT_FALSE(n->LogTaskCompletion(cancelled, "SubscribeAsync"));
    EXPECT_FALSE(n->LogTaskCompletion(failed, "SubscribeAsync"));
    EXPECT_TRUE(h.log().Contains("Error.Unknown: "));
    EXPECT_TRUE(n->LogTaskCompletion(done, "SubscribeAsync"));
}

}  // namespace
