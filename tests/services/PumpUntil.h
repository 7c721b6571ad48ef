// Steps a headless engine until a condition holds, sleeping a little between frames so that
// the services' worker threads get to answer. False after two seconds of wall-clock time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/backend/headless/Harness.h"

namespace harfriz_test {

inline bool PumpUntil(engine::Harness& h, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace harfriz_test
