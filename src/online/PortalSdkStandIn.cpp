#include "online/PortalSdkStandIn.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "online/ZANDAR.h"

namespace harfriz::portal {

namespace java = engine::java;
using nlohmann::json;

namespace {

bool g_loginOpen = false;

std::filesystem::path File() {
    return engine::Paths::DataFolder() / kFileName;
}

// Returns an object in every case, and "loggedIn" and "games" have the right type if present. The
// checks matter because value("loggedIn", false) throws when the stored value is not a boolean. A
// missing file is normal and gives an empty object without a warning.
json Load() {
    std::error_code ec;
    if (!std::filesystem::exists(File(), ec)) return json::object();
    json j;
    try {
        j = json::parse(engine::ReadFileToString(File()));
    } catch (const std::exception& e) {
        // Null is not an object, so a parse failure takes the same path below as a wrongly shaped
        // file.
        j = nullptr;
    }
    if (!j.is_object() || (j.contains("loggedIn") && !j["loggedIn"].is_boolean()) ||
        (j.contains("games") && !j["games"].is_object())) {
        engine::Log::Warning(std::string("ZandarLog: ") + kFileName + " is damaged; the portal starts empty");
        // The error code overload keeps a failed rename from throwing; the portal starts empty
        // either way.
        std::filesystem::rename(File(), File().string() + ".corrupt", ec);
        return json::object();
    }
    return j;
}

void Save(const json& j) {
    try {
        engine::WriteFileAtomic(File(), j.dump(2));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("ZandarLog: could not write ") + kFileName + ": " + e.what());
    }
}

// Returns a reference into root, so root must outlive it, and changes last only if the caller
// saves root. Missing or wrongly typed entries are replaced: an unknown game, or one whose coins
// are the text "12", gets 0 coins.
json& Game(json& root, const std::string& game) {
    json& g = root["games"][game];
    if (!g.is_object()) g = json::object();
    if (!g["coins"].is_number_integer()) g["coins"] = 0;
    if (!g["scores"].is_array()) g["scores"] = json::array();
    return g;
}

std::string MachineTimeZone() {
    // A leading colon is allowed in TZ and is not part of the zone name, so ":Europe/Paris" gives
    // "Europe/Paris". An empty TZ counts as unset.
    if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
    std::ifstream in("/etc/timezone");
    std::string zone;
    if (in && std::getline(in, zone) && !zone.empty()) return zone;
    return "UTC";
}

// The context and game name every call starts with.
std::string GameArg(const std::string& method, const java::Args& a, size_t count) {
    java::ExpectArgs(method, a, count);
    if (a[0].IsNull())
        throw java::JavaError("java.lang.NullPointerException: " + method + " without a context");
    return a[1].AsString();
}

java::ObjectRef NewHandle() {
    auto h = std::make_shared<java::TableObject>(ZANDAR::packageName);
    h->Def("initSdk", [](const java::Args& a) -> java::Value {
        const std::string game = GameArg("initSdk", a, 2);
        json root = Load();
        json config = json::object();
        // The flags and numbers set here are text, as ZANDAR compares isUserLoggedIn with "true";
        // only coins goes out as a number.
        config["usingVPN"] = "false";
        config["minScore"] = "0";
        config["isUserLoggedIn"] = root.value("loggedIn", false) ? "true" : "false";
        config["timeZone"] = engine::Settings::GetString("portal.timeZone", MachineTimeZone());
        config["scoreMultiply"] = "2";
        config["scoreMultiplyVPN"] = "1";
        config["minUpdateVersion"] = "0";
        double total = 0;
        json& g = Game(root, game);
        for (const json& s : g["scores"])
            if (s.is_number()) total += s.get<double>();
        // The scores are summed with their fractions and cut once at the end: 10.6 and 5.7 make
        // 16.3 and are reported as "16". Entries that are not numbers are skipped.
        config["totalScore"] = std::to_string(static_cast<long long>(total));
        config["coins"] = g["coins"];
        return java::Value(config.dump());
    });
    h->Def("openLoginScreen", [](const java::Args& a) -> java::Value {
        GameArg("openLoginScreen", a, 2);
        g_loginOpen = true;
        return {};
    });
    h->Def("addCoins", [](const java::Args& a) -> java::Value {
        const std::string game = GameArg("addCoins", a, 3);
        const int coins = a[2].AsInt();
        json root = Load();
        json reply = json::object();
        if (!root.value("loggedIn", false)) {
            reply["success"] = false;
        } else {
            json& g = Game(root, game);
            // Adds in long long. A negative amount is taken off, so 10 coins and -3 leave 7.
            g["coins"] = g["coins"].get<long long>() + coins;
            Save(root);
            reply["success"] = true;
        }
        reply["score"] = "";
        return java::Value(reply.dump());
    });
    h->Def("addScore", [](const java::Args& a) -> java::Value {
        const std::string game = GameArg("addScore", a, 5);
        const double score = a[2].AsDouble();
        a[3].AsInt();  // the game's version code
        a[4].AsInt();
        json root = Load();
        json reply = json::object();
        if (!root.value("loggedIn", false)) {
            reply["success"] = false;
            reply["score"] = "";
        } else {
            json& g = Game(root, game);
            g["scores"].push_back(score);
            Save(root);
            reply["success"] = true;
            // The file keeps the score with its fraction, while the reply carries the whole part:
            // 12.7 is answered as "12".
            reply["score"] = std::to_string(static_cast<long long>(score));
        }
        return java::Value(reply.dump());
    });
    return h;
}

}  // namespace

void RegisterStandIn(java::Bridge& bridge) {
    // The flag is process-wide, so registering again must not leave an old login request open.
    g_loginOpen = false;
    java::ClassDef def;
    def.construct = [](const java::Args& a) {
        java::ExpectArgs("HandleJobs()", a, 0);
        return NewHandle();
    };
    bridge.Register(ZANDAR::packageName, std::move(def));
}

bool LoginScreenOpen() {
    return g_loginOpen;
}

void AnswerLogin(bool loggedIn) {
    if (!g_loginOpen) return;
    // Cleared before the answer is handled, so a second answer to the same request is ignored. A
    // refusal stops here and sends the game nothing.
    g_loginOpen = false;
    if (!loggedIn) return;
    json root = Load();
    root["loggedIn"] = true;
    // Saved before the callback is posted, because getLoginStatus may call initSdk again, and that
    // reads the login state from this file.
    Save(root);
    // The SDK answers later, on the main thread, addressing the bridge's object by name.
    engine::Engine::Get().mainThread().Post([] {
        // Looked up when the callback runs, since the scene may have changed by then. Without a
        // ZANDAR object the login is still stored and nobody is told.
        engine::SceneObject* o = engine::FindObject("ZANDAR");
        if (ZANDAR* z = o ? o->GetComponent<ZANDAR>() : nullptr) z->getLoginStatus("success");
    });
}

bool StoredLoggedIn() {
    return Load().value("loggedIn", false);
}

// An unknown game gives 0. Game fills in its defaults in a local copy that is not saved.
int StoredCoins(const std::string& game) {
    json root = Load();
    return static_cast<int>(Game(root, game)["coins"].get<long long>());
}

}  // namespace harfriz::portal
