// The push-messaging service: an availability check, topic subscription, the notification
// permission, and handlers for incoming messages and registration tokens. Every completion
// and every handler call happens on the main thread.
//
// The desktop service (SimulatedPushService) answers each request on a worker thread after
// "push.delay" seconds (default 0.2). "push.available" (default true) decides the check's
// result; once messaging has a token handler a random registration token is made and handed
// to it (never logged). Subscribed topics are kept in memory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Worker.h"

namespace engine::push {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* StatusName(DependencyStatus s);

// How an asynchronous request ended.
struct TaskResult {
    bool completed = false;
    bool cancelled = false;
    bool faulted = false;
    int errorCode = 0;      // when faulted with the service's own error
    std::string errorName;  // that error code's name
};

struct Message {
    std::string from, link, notificationTitle, notificationBody;
    std::map<std::string, std::string> data;
};

class PushService {
  public:
    virtual ~PushService() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void Subscribe(const std::string& topic, std::function<void(TaskResult)> done) = 0;
    virtual void RequestPermission(std::function<void(TaskResult)> done) = 0;
    virtual bool tokenRegistrationOnInitEnabled() const = 0;
    virtual void SetTokenRegistrationOnInitEnabled(bool on) = 0;
    Event<const Message&> MessageReceived;
    Event<const std::string&> TokenReceived;
};

class SimulatedPushService : public PushService {
  public:
    explicit SimulatedPushService(MainThreadQueue& mainThread);
    ~SimulatedPushService() override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void Subscribe(const std::string& topic, std::function<void(TaskResult)> done) override;
    void RequestPermission(std::function<void(TaskResult)> done) override;
    bool tokenRegistrationOnInitEnabled() const override { return tokenOnInit_; }
    void SetTokenRegistrationOnInitEnabled(bool on) override { tokenOnInit_ = on; }

    const std::set<std::string>& topics() const { return topics_; }
    bool permissionGranted() const { return permission_; }
    // Hands a message to the handlers, as if it came from the service (main thread).
    void Deliver(const Message& m) { MessageReceived.Invoke(m); }

  private:
    void Later(std::function<void()> onMain);
    void SendTokenOnce();

    MainThreadQueue::Poster main_;
    std::shared_ptr<bool> alive_;
    std::set<std::string> topics_;
    bool permission_ = false;
    bool tokenOnInit_ = true;
    bool tokenSent_ = false;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine::push
