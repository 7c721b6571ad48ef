/*
 * Sets up the test back end's default devices and delivers its queued input.
 */
#include "engine/backend/headless/HeadlessBackend.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(width),
      height_(height),
      metrics_(std::make_unique<ApproximateTextMetrics>()),
      audio_(std::make_unique<NullAudioDevice>()) {}

void HeadlessBackend::PumpInput(InputState& input) {
    while (!events_.empty()) {
        // Taken off the queue before it runs, so an event may queue another, which this same loop
        // then delivers.
        auto ev = std::move(events_.front());
        events_.pop_front();
        ev(input);
    }
}

}  // namespace engine
