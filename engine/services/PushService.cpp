/*
 * Wraps every request in a closure and passes it to Later, which waits on the worker and then
 * posts to the main-thread queue. The closures that change topics_, permission_ and tokenSent_
 * therefore run on the main thread and take no lock. The registration token goes out from a
 * Subscribe completion, at most once per service object.
 */
#include "engine/services/PushService.h"

#include <algorithm>
#include <random>

#include "engine/platform/Settings.h"

namespace engine::push {

const char* StatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavilableMissing:
            return "UnavilableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

SimulatedPushService::SimulatedPushService(MainThreadQueue& mainThread)
    : main_(mainThread.poster()), alive_(std::make_shared<bool>(true)), worker_(std::make_unique<Worker>()) {}

SimulatedPushService::~SimulatedPushService() {
    // The worker goes first. Dropping alive_ then makes completions already posted to the main
    // thread skip their callbacks, some of which hold a raw this.
    worker_.reset();
    alive_.reset();
}

void SimulatedPushService::Later(std::function<void()> onMain) {
    // A negative setting counts as no delay.
    const double delay = std::max(0.0, Settings::GetDouble("push.delay", 0.2));
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::Poster main = main_;
    worker_->After(delay, [main, alive, onMain = std::move(onMain)] {
        // The token is tested here, on the main thread right before the call, because the service
        // can go away while the post is waiting.
        main.Post([alive, onMain] {
            if (!alive.expired()) onMain();
        });
    });
}

void SimulatedPushService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Read when the request is made; a change during the delay does not affect this answer.
    const bool available = Settings::GetBool("push.available", true);
    Later([done = std::move(done), available] {
        if (done) done(available ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

void SimulatedPushService::Subscribe(const std::string& topic, std::function<void(TaskResult)> done) {
    Later([this, topic, done = std::move(done)] {
        topics_.insert(topic);
        // The token handler runs before done. A repeated topic completes normally, as the set
        // keeps one copy.
        if (tokenOnInit_) SendTokenOnce();
        TaskResult r;
        r.completed = true;
        if (done) done(r);
    });
}

void SimulatedPushService::RequestPermission(std::function<void(TaskResult)> done) {
    Later([this, done = std::move(done)] {
        permission_ = true;
        TaskResult r;
        r.completed = true;
        if (done) done(r);
    });
}

void SimulatedPushService::SendTokenOnce() {
    // Without a listener tokenSent_ stays false, so the next Subscribe completion tries again.
    if (tokenSent_ || TokenReceived.listenerCount() == 0) return;
    tokenSent_ = true;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 64; ++i) token += hex[rd() % 16];
    TokenReceived.Invoke(token);
}

}  // namespace engine::push
