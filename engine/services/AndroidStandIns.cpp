#include "engine/services/AndroidStandIns.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine::java {

namespace {

bool Installed(const std::string& package) {
    std::stringstream list(Settings::GetString("android.installedPackages", ""));
    for (std::string item; std::getline(list, item, ',');) {
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty() && item == package) return true;
    }
    return false;
}

ObjectRef MakePackageManager() {
    auto pm = std::make_shared<TableObject>("android.content.pm.PackageManager");
    pm->Def("getLaunchIntentForPackage", [](const Args& a) -> Value {
        ExpectArgs("getLaunchIntentForPackage", a, 1);
        const std::string package = a[0].AsString();
        if (!Installed(package)) return Value();
        auto intent = std::make_shared<TableObject>("android.content.Intent");
        intent->DefField("package", [package] { return Value(package); });
        return Value(intent);
    });
    pm->Def("getPackageInfo", [](const Args& a) -> Value {
        ExpectArgs("getPackageInfo", a, 2);
        const std::string package = a[0].AsString();
        auto info = std::make_shared<TableObject>("android.content.pm.PackageInfo");
        info->DefField("versionCode", [] { return Value(Settings::GetInt("app.versionCode", 1)); });
        info->DefField("versionName", [] { return Value(Settings::GetString("app.versionName", "1.0")); });
        info->DefField("packageName", [package] { return Value(package); });
        return Value(info);
    });
    return pm;
}

ObjectRef MakeActivity() {
    auto activity = std::make_shared<TableObject>("android.app.Activity");
    auto context = std::make_shared<TableObject>("android.content.Context");
    context->Def("getPackageName", [](const Args&) { return Value(PackageIdentifier()); });
    activity->Def("getApplicationContext", [context](const Args&) { return Value(context); });
    activity->Def("getPackageName", [](const Args&) { return Value(PackageIdentifier()); });
    activity->Def("getPackageManager", [](const Args&) { return Value(MakePackageManager()); });
    activity->Def("startActivity", [](const Args& a) -> Value {
        ExpectArgs("startActivity", a, 1);
        ObjectRef intent = a[0].AsObject();
        if (!intent) throw JavaError("java.lang.NullPointerException: startActivity with a null intent");
        Log::Info("android: startActivity " + intent->GetField("package").AsString());
        return Value();
    });
    return activity;
}

}  // namespace

void RegisterAndroidStandIns(Bridge& bridge) {
    ObjectRef activity = MakeActivity();
    ClassDef player;
    player.staticFields["currentActivity"] = [activity] { return Value(activity); };
    bridge.Register(kPlayerClass, std::move(player));
}

}  // namespace engine::java
