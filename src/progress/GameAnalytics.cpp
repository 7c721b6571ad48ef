/*
 * Passes game events on to the running engine's analytics service, which is looked up on each
 * call, so nothing is stored here. Source and Sink send the same kind of event and differ only in
 * the flow; the amount goes through with its sign unchanged.
 */
#include "progress/GameAnalytics.h"

#include "engine/runtime/Engine.h"

namespace harfriz::analytics {

void Source(const std::string& currency, float amount, const std::string& itemType,
            const std::string& itemId) {
    engine::Engine::Get().analytics().ResourceEvent(engine::ResourceFlow::Source, currency, amount, itemType,
                                                    itemId);
}

void Sink(const std::string& currency, float amount, const std::string& itemType, const std::string& itemId) {
    engine::Engine::Get().analytics().ResourceEvent(engine::ResourceFlow::Sink, currency, amount, itemType,
                                                    itemId);
}

void Business(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
              const std::string& cartType) {
    engine::Engine::Get().analytics().BusinessEvent(currency, amount, itemType, itemId, cartType);
}

void Design(const std::string& eventId) {
    engine::Engine::Get().analytics().DesignEvent(eventId);
}

// Has no guard of its own against a second call; the caller keeps it to one.
void Start() {
    engine::Engine::Get().analytics().Initialize();
}

}  // namespace harfriz::analytics
