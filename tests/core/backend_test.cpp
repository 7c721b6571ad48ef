// A back end implements only the devices it has; the engine runs on stand-ins for the rest.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Text metrics of its own, nothing else.
class MetricsOnly : public Backend {
  public:
    const char* Name() const override { return "metrics-only"; }
    TextMetrics& Metrics() override { return metrics; }
    struct Fixed : TextMetrics {
        Vector2 Measure(const std::string&, const std::string&, float) override { return {7, 3}; }
    } metrics;
};

TEST(Backend, ADoubleWithOneDeviceRunsOnStandInsForTheRest) {
    auto owned = std::make_unique<MetricsOnly>();
    MetricsOnly* backend = owned.get();
    Engine e(std::move(owned));
    e.RunFrames(3);
    EXPECT_EQ(e.time().frameCount, 3);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(e.Find<TextMetrics>(), &backend->metrics);
    EXPECT_EQ(e.Find<AudioDevice>(), &backend->Audio());
    EXPECT_STREQ(backend->Audio().Name(), "null");
}

}  // namespace
}  // namespace engine
