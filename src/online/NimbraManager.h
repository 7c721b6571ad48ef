// Push messaging: at start checks the push service, then subscribes to `topic` and asks for
// the notification permission. Received messages and tokens are only read and logged (the
// token's value never is). Log lines of its own carry the prefix "ZandarLog: ".
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/services/PushService.h"

namespace harfriz {

// Kept on purpose: push messaging keeps the name scene data knows it by (docs/NAMES.md).
class NimbraManager : public engine::Behaviour {
  public:
    engine::push::DependencyStatus dependencyStatus = engine::push::DependencyStatus::UnavailableOther;
    bool isNimbraInitialized = false;
    std::string topic = "TestTopic";

    void Start() override;
    void OnDestroy() override;

    void InitializeNimbra();
    void InitializeNimbraMessaging();
    void OnMessageReceived(const engine::push::Message& message);
    void OnTokenReceived(const std::string& token);
    void ToggleTokenOnInit();
    // False when the task was cancelled or failed (logged with the operation), else whether
    // it completed.
    bool LogTaskCompletion(const engine::push::TaskResult& task, const std::string& operation);

  private:
    int messageListener_ = 0, tokenListener_ = 0;
};

}  // namespace harfriz
