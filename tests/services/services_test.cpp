// The engine's outside services as the desktop provides them: the Java bridge and its
// Android stand-ins, the analytics file, the simulated ad network and push service.
#include <gtest/gtest.h>

#include <thread>

#include "engine/backend/headless/Harness.h"
#include "engine/platform/Settings.h"
#include "engine/services/AndroidStandIns.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "tests/services/AnalyticsLines.h"
#include "tests/services/PumpUntil.h"

namespace {

namespace java = engine::java;
using harfriz_test::PumpUntil;

// The zero delays let ad loads and push answers arrive without a built-in wait. The harness is a
// member, so the engine already exists when SetUp writes these settings; a test that needs other
// values sets them before the call they affect.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::Set("ads.loadDelay", "0");
        engine::Settings::Set("push.delay", "0");
    }
    // Settings are static and outlive the fixture. Without the reset, a value such as a fill rate
    // of 0 would carry over into the next test in the same process.
    void TearDown() override { engine::Settings::Reset(); }
    engine::Harness h;
};

TEST_F(ServicesTest, BridgeCallsRegisteredClassesAndFailsLikeJava) {
    java::Bridge& bridge = h.engine().java();
    bridge.Register("com.example.Counter", {.construct = [](const java::Args& a) {
                        // The count lives in a shared int that both the method and the field
                        // getter capture, so they see one value and keep it alive after this
                        // constructor returns. Built with 5, add(2) stores and returns 7, and the
                        // field then reads 7. With no argument the count starts at 0.
                        auto n = std::make_shared<int>(a.empty() ? 0 : a[0].AsInt());
                        auto o = std::make_shared<java::TableObject>("com.example.Counter");
                        o->Def("add",
                               [n](const java::Args& x) { return java::Value(*n += x.at(0).AsInt()); });
                        o->DefField("count", [n] { return java::Value(*n); });
                        return java::ObjectRef(o);
                    }});
    java::ObjectRef c = bridge.New("com.example.Counter", {5});
    EXPECT_EQ(java::Bridge::Call(c, "add", {2}).AsInt(), 7);
    EXPECT_EQ(java::Bridge::GetField(c, "count").AsInt(), 7);

    // An unregistered class, a missing method, a wrong argument type and a null object must all
    // surface as the same exception type, so callers need only one catch.
    EXPECT_THROW(bridge.New("com.example.Missing"), java::JavaError);
    EXPECT_THROW(java::Bridge::Call(c, "remove"), java::JavaError);
    EXPECT_THROW(java::Bridge::Call(c, "add", {"two"}), java::JavaError);  // a String is no int
    EXPECT_THROW(java::Bridge::Call(nullptr, "add"), java::JavaError);
}

TEST_F(ServicesTest, AndroidStandInsAnswerThePackageQueries) {
    engine::Settings::Set("app.versionCode", "17");
    java::Bridge& bridge = h.engine().java();
    java::ObjectRef activity = bridge.GetStatic(java::kPlayerClass, "currentActivity").AsObject();
    // Fatal on failure, because the calls below use this object and a call on a null object
    // throws.
    ASSERT_TRUE(activity);
    EXPECT_FALSE(java::Bridge::Call(activity, "getApplicationContext").IsNull());
    java::ObjectRef pm = java::Bridge::Call(activity, "getPackageManager").AsObject();
    // The name is asked for and handed back to getPackageInfo, so the test does not depend on what
    // the identifier is.
    const std::string name = java::Bridge::Call(activity, "getPackageName").AsString();
    EXPECT_EQ(
        java::Bridge::GetField(java::Bridge::Call(pm, "getPackageInfo", {name, 0}).AsObject(), "versionCode")
            .AsInt(),
        17);
    // A null intent is the answer for a package that is not listed as installed. The same manager
    // object answers differently once the setting changes, so the list may not be captured when
    // the manager is fetched. The blank after the comma must not become part of the second name.
    EXPECT_TRUE(java::Bridge::Call(pm, "getLaunchIntentForPackage", {"com.mirabex.vostrel"}).IsNull());
    engine::Settings::Set("android.installedPackages", "org.other, com.mirabex.vostrel");
    EXPECT_FALSE(java::Bridge::Call(pm, "getLaunchIntentForPackage", {"com.mirabex.vostrel"}).IsNull());
}

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEventInFieldOrder) {
    engine::Analytics& a = h.engine().analytics();
    a.ResourceEvent(engine::ResourceFlow::Source, "Coin", 40, "Video", "Korvel");
    // 2.5 is exact in binary, so widening the float adds no stray digits to the JSON. The line
    // break in the id checks that an event cannot spread over two lines of the file.
    a.ResourceEvent(engine::ResourceFlow::Sink, "Coin", 2.5f, "Help", "line\nbreak");
    a.BusinessEvent("IRR", 5000, "CoinPack", "coins_1", "Shop");
    a.DesignEvent("Video:Ready");
    // The comparison is on exact text, so key order and number format count: 40 is written without
    // a decimal point. In the raw strings \n is a backslash and a letter, which is the escaped
    // form expected in the file.
    EXPECT_EQ(
        harfriz_test::AnalyticsLines(h.dataDir()),
        (std::vector<std::string>{
            R"({"event":"resource","flow":"source","currency":"Coin","amount":40,"itemType":"Video","itemId":"Korvel"})",
            R"({"event":"resource","flow":"sink","currency":"Coin","amount":2.5,"itemType":"Help","itemId":"line\nbreak"})",
            R"({"event":"business","currency":"IRR","amount":5000,"itemType":"CoinPack","itemId":"coins_1","cartType":"Shop"})",
            R"({"event":"design","eventId":"Video:Ready"})"}));
    EXPECT_TRUE(h.log().Contains("analytics: resource source Coin 40 Video Korvel"));
}

// Records an ad's events in the order they arrive. The listeners capture this, so a trace must
// stay at its address while the ad can still raise events.
struct AdTrace {
    std::vector<std::string> events;
    std::thread::id thread;
    void Watch(engine::ads::FullScreenAd& ad) {
        ad.OnAdLoaded.AddListener([this] { Add("loaded"); });
        ad.OnAdFailedToLoad.AddListener([this](std::string m) { Add("failed " + m); });
        ad.OnAdOpening.AddListener([this] { Add("opening"); });
        ad.OnAdFailedToShow.AddListener([this](std::string m) { Add("failedToShow " + m); });
        ad.OnUserEarnedReward.AddListener([this](engine::ads::Reward r) { Add("reward " + r.type); });
        ad.OnAdClosed.AddListener([this] { Add("closed"); });
    }
    // There is no lock: the trace relies on events being raised on the thread that reads it. Each
    // event overwrites the thread id, so only that of the latest one is kept.
    void Add(std::string e) {
        events.push_back(std::move(e));
        thread = std::this_thread::get_id();
    }
};

TEST_F(ServicesTest, SimulatedAdLoadsOnAWorkerAndReportsOnTheMainThread) {
    // Replaces the fixture's zero, so that the load is still pending after the single Step below.
    engine::Settings::Set("ads.loadDelay", "0.05");
    auto ad = h.engine().ads().NewRewarded("unit");
    AdTrace t;
    t.Watch(*ad);
    ad->Load();
    h.Step();
    EXPECT_TRUE(t.events.empty());  // not at once: the load takes its time
    ASSERT_TRUE(PumpUntil(h, [&] { return ad->IsLoaded(); }));
    EXPECT_EQ(t.events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(t.thread, std::this_thread::get_id());

    // With a fill rate of 0 the load ends in a failure event instead of a loaded one.
    engine::Settings::Set("ads.fillRate", "0");
    auto empty = h.engine().ads().NewInterstitial("unit2");
    AdTrace t2;
    t2.Watch(*empty);
    empty->Load();
    ASSERT_TRUE(PumpUntil(h, [&] { return !t2.events.empty(); }));
    EXPECT_EQ(t2.events, std::vector<std::string>{"failed No fill"});
    // Showing an ad that failed to load must report failedToShow and no opening event. Waiting for
    // exactly two events also makes the index 1 below valid.
    empty->Show();
    ASSERT_TRUE(PumpUntil(h, [&] { return t2.events.size() == 2; }));
    EXPECT_EQ(t2.events[1], "failedToShow Ad is not ready");
}

TEST_F(ServicesTest, RewardedVideoPaysOnlyWhenItsCountdownRanOut) {
    engine::Settings::Set("ads.videoSeconds", "1");
    // The video lasts 1 second: running for 1.1 passes its end, running for 0.5 does not. Each
    // pass creates its own ad, since one ad can be shown only once per load.
    for (bool watchToEnd : {true, false}) {
        auto ad = h.engine().ads().NewRewarded("unit");
        AdTrace t;
        t.Watch(*ad);
        ad->Load();
        ASSERT_TRUE(PumpUntil(h, [&] { return ad->IsLoaded(); }));
        ad->Show();
        EXPECT_TRUE(h.engine().ads().onScreen().fullScreen);
        h.RunFor(watchToEnd ? 1.1f : 0.5f);
        // No frame is stepped between this call and the checks, so closing must clear the screen
        // and raise the closed event before it returns. The reward, when earned, comes before it.
        h.engine().ads().CloseFullScreen();
        EXPECT_FALSE(h.engine().ads().onScreen().fullScreen);
        if (watchToEnd)
            EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "reward coins", "closed"}));
        else
            EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
        EXPECT_FALSE(ad->IsLoaded());  // shown once
    }
}

TEST_F(ServicesTest, PushAnswersOnTheMainThreadAndHandsOutAToken) {
    engine::push::PushService& push = h.engine().push();
    std::optional<engine::push::DependencyStatus> status;
    push.CheckAndFixDependencies([&](engine::push::DependencyStatus s) { status = s; });
    ASSERT_TRUE(PumpUntil(h, [&] { return status.has_value(); }));
    EXPECT_EQ(*status, engine::push::DependencyStatus::Available);

    std::string token;
    push.TokenReceived.AddListener([&](const std::string& t) { token = t; });
    bool subscribed = false;
    // The flag takes the result's completed value, so a task that ends without completing leaves
    // it false and the wait below fails.
    push.Subscribe("TestTopic", [&](engine::push::TaskResult r) { subscribed = r.completed; });
    ASSERT_TRUE(PumpUntil(h, [&] { return subscribed; }));
    // The token is not waited for separately: it must have arrived by the time the subscription
    // completes. The length check also rules out searching the log for an empty text.
    EXPECT_EQ(token.size(), 64u);
    EXPECT_FALSE(h.log().Contains(token));
}

}  // namespace
