#include "online/NimbraManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace harfriz {

using engine::Log;
namespace push = engine::push;

namespace {
push::PushService& Push() {
    return engine::Engine::Get().push();
}
}  // namespace

void NimbraManager::Start() {
    Log::Info("Nimbra manager starts");
    InitializeNimbra();
}

// The answer may come after this object has gone, so the callback tests its Ref before touching
// any member. Any status but Available is stored and logged, and messaging stays off.
void NimbraManager::InitializeNimbra() {
    engine::Ref<NimbraManager> self = this;
    Push().CheckAndFixDependencies([self](push::DependencyStatus status) {
        if (!self) return;
        self->dependencyStatus = status;
        if (status == push::DependencyStatus::Available) {
            Log::Info("ZandarLog: Nimbra initialized");
            self->InitializeNimbraMessaging();
        } else {
            Log::Error(std::string("Could not resolve all Nimbra dependencies: ") + push::StatusName(status));
        }
    });
}

void NimbraManager::InitializeNimbraMessaging() {
    Log::Info("ZandarLog: Nimbra Messagdddddng Initialized");
    engine::Ref<NimbraManager> self = this;
    // The listeners are added before subscribing, so a message or token that follows the
    // subscription finds them in place.
    messageListener_ = Push().MessageReceived.AddListener([self](const push::Message& m) {
        if (self) self->OnMessageReceived(m);
    });
    tokenListener_ = Push().TokenReceived.AddListener([self](const std::string& t) {
        if (self) self->OnTokenReceived(t);
    });
    Push().Subscribe(topic, [self](push::TaskResult r) {
        if (self) self->LogTaskCompletion(r, "SubscribeAsync");
    });
    Log::Info("ZandarLog: Nimbra Messaging Initialized");
    Push().RequestPermission([self](push::TaskResult r) {
        if (self) self->LogTaskCompletion(r, "RequestPermissionAsync");
    });
    // Means that the requests were sent, not that they succeeded; their results reach
    // LogTaskCompletion separately.
    isNimbraInitialized = true;
}

void NimbraManager::OnMessageReceived(const push::Message& message) {
    // Read only: a push message has no effect on the game.
    Log::Info("ZandarLog: Received a new message from: " + message.from);
    if (!message.notificationTitle.empty()) Log::Info("ZandarLog: title: " + message.notificationTitle);
    if (!message.notificationBody.empty()) Log::Info("ZandarLog: body: " + message.notificationBody);
    if (!message.link.empty()) Log::Info("ZandarLog: link: " + message.link);
    for (const auto& [key, value] : message.data) Log::Info("ZandarLog: " + key + ": " + value);
}

void NimbraManager::OnTokenReceived(const std::string&) {
    Log::Info("ZandarLog: Received Registration Token");
}

void NimbraManager::ToggleTokenOnInit() {
    const bool on = !Push().tokenRegistrationOnInitEnabled();
    Push().SetTokenRegistrationOnInitEnabled(on);
    Log::Info(std::string("ZandarLog: token registration on init ") + (on ? "enabled" : "disabled"));
}

// Cancelled is tested before faulted, so a task with both marks is logged as cancelled. A task
// with no mark set returns false without a log line.
bool NimbraManager::LogTaskCompletion(const push::TaskResult& task, const std::string& operation) {
    if (task.cancelled) {
        Log::Info("ZandarLog: " + operation + " canceled.");
        return false;
    }
    if (task.faulted) {
        Log::Info("ZandarLog: " + operation + " encounted an error.");
        if (!task.errorName.empty()) Log::Info("ZandarLog: Error." + task.errorName + ": ");
        return false;
    }
    if (task.completed) Log::Info("ZandarLog: " + operation + " completed");
    return task.completed;
}

void NimbraManager::OnDestroy() {
    // Uses Current with a null test instead of Push(), since an engine may no longer exist when
    // the object is destroyed. Both ids are still 0 if messaging was never initialized.
    if (engine::Engine* e = engine::Engine::Current()) {
        e->push().MessageReceived.RemoveListener(messageListener_);
        e->push().TokenReceived.RemoveListener(tokenListener_);
    }
}

}  // namespace harfriz
