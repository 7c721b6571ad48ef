// The analytics service: resource, business and design events.
//
// The desktop service (JsonLinesAnalytics) appends every event as one JSON line to
// "analytics.jsonl" in Paths::DataFolder() and logs it as "analytics: ..." — fields in the
// order the event kinds define them:
//   {"event":"resource","flow":"source"|"sink","currency":..,"amount":..,"itemType":..,"itemId":..}
//   {"event":"business","currency":..,"amount":..,"itemType":..,"itemId":..,"cartType":..}
//   {"event":"design","eventId":..}
// A write that fails is logged as a warning; the game goes on.
#pragma once

#include <string>

namespace engine {

enum class ResourceFlow { Source, Sink };

class Analytics {
  public:
    virtual ~Analytics() = default;
    // Starts the service; events sent before are still recorded.
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    virtual void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId) = 0;
    virtual void BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                               const std::string& itemId, const std::string& cartType) = 0;
    // Parts of the id are joined by colons ("Video:Ready").
    virtual void DesignEvent(const std::string& eventId) = 0;
};

class JsonLinesAnalytics : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    void Initialize() override;
    bool initialized() const override { return initialized_; }
    void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                       const std::string& itemType, const std::string& itemId) override;
    void BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                       const std::string& itemId, const std::string& cartType) override;
    void DesignEvent(const std::string& eventId) override;

  private:
    void Append(const std::string& jsonLine, const std::string& logLine);
    bool initialized_ = false;
};

}  // namespace engine
