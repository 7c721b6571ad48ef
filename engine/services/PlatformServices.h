// The outside services the engine offers the game, owned by the engine object and reached
// through it (Engine::Get().platform(), or the shortcuts on Engine). Made with the desktop
// stand-ins; a test or a port replaces a service by assigning its pointer.
#pragma once

#include <memory>

#include "engine/platform/MainThread.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/PushService.h"

namespace engine {

struct PlatformServices {
    PlatformServices();
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Once per frame on the main thread: runs what other threads handed over, then lets the
    // ad network count down what it shows.
    void Update(float unscaledDelta);

    MainThreadQueue mainThread;
    java::Bridge java;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<ads::AdNetwork> ads;
    std::unique_ptr<push::PushService> push;
};

}  // namespace engine
