// A portal SDK for tests: answers initSdk with `config` and records the calls made to it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/JavaBridge.h"
#include "online/ZANDAR.h"

namespace harfriz_test {

// The registered functions hold a pointer to this object, so it must stay where it is, neither
// moved nor destroyed, while the bridge may still call them.
struct ScriptedPortal {
    std::string config = R"({"isUserLoggedIn":"false","timeZone":"Europe/Berlin","coins":5})";
    std::vector<std::string> calls;
    void Register(engine::java::Bridge& bridge) {
        bridge.Register(
            harfriz::ZANDAR::packageName, {.construct = [this](const engine::java::Args&) {
                auto o = std::make_shared<engine::java::TableObject>(harfriz::ZANDAR::packageName);
                // The answer is read at the moment of the call, so `config` may still be changed
                // after registering.
                o->Def("initSdk", [this](const engine::java::Args&) { return engine::java::Value(config); });
                o->Def("openLoginScreen", [this](const engine::java::Args&) {
                    calls.push_back("openLoginScreen");
                    return engine::java::Value();
                });
                o->Def("addCoins", [this](const engine::java::Args& a) {
                    // The third argument is the number of coins: 5 is recorded as "addCoins 5".
                    // The answer below is success whatever the number.
                    calls.push_back("addCoins " + std::to_string(a.at(2).AsInt()));
                    return engine::java::Value(R"({"success":true})");
                });
                return engine::java::ObjectRef(o);
            }});
    }
    // Counts entries equal to the whole name, so the addCoins records do not mix in.
    int logins() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "openLoginScreen")); }
};

}  // namespace harfriz_test
