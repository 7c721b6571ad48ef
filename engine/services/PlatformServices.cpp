#include "engine/services/PlatformServices.h"

#include "engine/services/AndroidStandIns.h"
#include "engine/services/SimulatedAdNetwork.h"

namespace engine {

PlatformServices::PlatformServices()
    : analytics(std::make_unique<JsonLinesAnalytics>()),
      ads(std::make_unique<ads::SimulatedAdNetwork>(mainThread)),
      push(std::make_unique<push::SimulatedPushService>(mainThread)) {
    java::RegisterAndroidStandIns(java);
}

// The services with worker threads stop before the queue they post to goes.
PlatformServices::~PlatformServices() {
    push.reset();
    ads.reset();
}

void PlatformServices::Update(float unscaledDelta) {
    mainThread.RunPending();
    if (ads) ads->Update(unscaledDelta);
}

}  // namespace engine
