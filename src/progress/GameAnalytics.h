// The game's analytics events, sent through the engine's analytics service. Every coin or
// hint movement sends one resource event; the callers name the item it is for.
#pragma once

#include <string>

namespace harfriz::analytics {

// Coins or items coming in.
void Source(const std::string& currency, float amount, const std::string& itemType,
            const std::string& itemId);
// Coins or items going out.
void Sink(const std::string& currency, float amount, const std::string& itemType, const std::string& itemId);
void Business(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
              const std::string& cartType);
void Design(const std::string& eventId);
// Starts the service (the ad flow does it once per process).
void Start();

}  // namespace harfriz::analytics
