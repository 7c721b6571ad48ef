// The backend client's request pipeline: see BackendClient.h.
#include "store/BackendClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Http.h"
#include "store/ORVEXAPI.h"
#include "store/OrvexLog.h"
#include "store/OrvexReplies.h"
#include "store/SaveRead.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace harfriz {
namespace {

// Kept on purpose: stored saves hold the token under this key.
constexpr const char* kTokenKey = "LOGINTOKEN";
constexpr const char* kNoToken = "NONE";
constexpr const char* kNicknameKey = "orvex.nickname";
constexpr float kInitRetrySeconds = 8;

struct Backend {
    std::string url;
    std::string apiKey;
    engine::HttpPolicy policy;
};

// A time setting in seconds as the HTTP layer's milliseconds; a value that is not a positive
// number is a broken setting (0 must not read as "no limit").
long Milliseconds(const std::string& key, double defaultSeconds) {
    double s = engine::Settings::GetDouble(key, defaultSeconds);
    if (!std::isfinite(s) || s <= 0 || s > 24 * 3600)
        throw std::runtime_error(key + " must be a number of seconds above 0 (at most a day)");
    return std::max(1L, std::lround(s * 1000));
}

// Read at every request, so a changed setting takes effect at once. A broken setting fails
// the request instead of ending the routine without a callback.
std::optional<Backend> ReadBackendSettings() {
    try {
        Backend b{
            engine::Settings::GetString("backend.url"), engine::Settings::GetString("backend.apiKey"), {}};
        b.policy.allowPlainHttp = engine::Settings::GetBool("backend.allowPlainHttp", false);
        b.policy.connectTimeoutMs = Milliseconds("backend.connectTimeout", 10);
        b.policy.totalTimeoutMs = Milliseconds("backend.timeout", 30);
        return b;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ORVEXAPI: backend settings: ") + e.what());
        return std::nullopt;
    }
}

std::string Redacted(const std::string& text, const Backend& b) {
    std::vector<std::string> secrets{b.apiKey, b.url};
    std::string token = BackendClient::loginToken();
    if (token != kNoToken) secrets.push_back(token);
    return RedactSecrets(text, secrets);
}

bool IsPlainName(const std::string& key) {
    if (key.empty() || key.size() > 128) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

bool DevShortcuts() {
    try {
        return engine::Settings::GetBool("dev.shortcuts", false);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// ---- the client's values ------------------------------------------------------------------

ORVEXAPI* BackendClient::instance() {
    if (ORVEXAPI* api = ORVEXAPI::_instance.get()) return api;
    engine::SceneObject* obj = engine::CreateObject("ORVEXAPI");
    ORVEXAPI* api = obj->AddComponent<ORVEXAPI>();
    engine::KeepAcrossLoads(obj);
    ORVEXAPI::_instance = api;
    return api;
}

DateTime BackendClient::serverTime() {
    // Before the first instance the local clock stands in.
    if (!ORVEXAPI::_instance && ORVEXAPI::_serverTime == DateTime{})
        return AddSeconds(LocalNow(), ORVEXAPI::timer);
    return AddSeconds(ORVEXAPI::_serverTime, ORVEXAPI::timer);
}

// Both read through SaveRead: a damaged stored value counts as absent (and is set aside)
// instead of throwing out of every request.
std::string BackendClient::loginToken() {
    return SaveRead::String(kTokenKey, kNoToken);
}
void BackendClient::loginToken(const std::string& token) {
    SaveStore::SetString(kTokenKey, token);
}
bool BackendClient::isRegisterd() {
    return loginToken() != kNoToken;
}

std::string BackendClient::nickname() {
    std::string name = SaveRead::String(kNicknameKey, "");
    if (!SaveStore::HasHey(kNicknameKey)) {
        name = "میهمان." + std::to_string(engine::Random::Range(999, 999999));
        SaveStore::SetString(kNicknameKey, name);
    }
    return name;
}

// ---- cache ----------------------------------------------------------------------------------

std::string BackendClient::MD5Hash(const std::string& input) {
    return engine::Md5Hex(input);
}

fs::path BackendClient::CacheFile(const std::string& key) {
    if (!IsPlainName(key)) throw std::invalid_argument("a cache key is letters, digits, '_' and '-' only");
    return engine::Paths::CacheFolder() / ("orvexcache_" + key);
}

bool BackendClient::IsExpireCache(const std::string& key, int time) {
    std::error_code ec;
    auto written = fs::last_write_time(CacheFile(key), ec);
    if (ec) return true;
    double age = std::chrono::duration<double>(fs::file_time_type::clock::now() - written).count();
    return std::fabs(age) > time;
}

void BackendClient::SetCache(const std::string& key, const std::string& value) {
    // Replies hold the login token: the owner's alone.
    const fs::path file = CacheFile(key);
    engine::CreatePrivateFolder(file.parent_path());
    engine::WriteFileAtomic(file, value, 0600);
}

std::string BackendClient::GetCache(const std::string& key) {
    try {
        return engine::ReadFileToString(CacheFile(key));
    } catch (const std::system_error&) {
        return "";
    }
}

// ---- behaviour ------------------------------------------------------------------------------

void BackendClient::OnCreate(ORVEXAPI& api) {
    ORVEXAPI::_serverTime = LocalNow();
    api.tryInitTimer = 100;  // the first frame already asks for the init data
}

void BackendClient::Update(ORVEXAPI& api) {
    float dt = engine::Time::UnscaledDelta();
    ORVEXAPI::timer += dt;
    if (engine::Input::GetKeyDown(engine::Key::F11) && DevShortcuts()) {
        engine::Log::Warning("ORVEXAPI: F11 wipes the save store");
        SaveStore::ClearSave();
    }
    api.tryInitTimer += dt;
    if (api.tryInitTimer > kInitRetrySeconds) {
        api.tryInitTimer = 0;
        api.StartRoutine(_GetInitData(nullptr));
    }
}

// ---- routines -------------------------------------------------------------------------------

engine::Routine BackendClient::IERestApi(std::string type, Params inputParams, OnSuccess onSucess,
                                         OnFailed onFailed, int useCacheTime, bool getGameData,
                                         bool registerFlag) {
    auto fail = [&](const std::string& text) {
        if (onFailed) onFailed(text);
    };
    std::string cacheKey;
    try {
        cacheKey = MD5Hash(inputParams.dump());
    } catch (const json::exception& e) {  // a text that is not UTF-8
        engine::Log::Error("ORVEXAPI " + type + ": the request cannot be written as JSON: " + e.what());
        fail("");
        co_return;
    }
    if (getGameData && !ORVEXAPI::getInitData) co_await _GetInitData(nullptr);
    if (registerFlag && !isRegisterd()) co_await IERegister();

    auto backend = ReadBackendSettings();
    if (!backend) {
        fail("");
        co_return;
    }
    inputParams["type"] = type;
    inputParams["apikey"] = backend->apiKey;
    inputParams["loginToken"] = loginToken();
    inputParams["pakageName"] =
        engine::PackageIdentifier();  // kept on purpose: the server reads this spelling

    if (useCacheTime != -1 && !IsExpireCache(cacheKey, useCacheTime)) {
        json cached = json::parse(GetCache(cacheKey), nullptr, false);
        if (cached.is_object()) {
            if (onSucess) onSucess(cached);
            co_return;
        }
        engine::Log::Error("ORVEXAPI " + type + ": the cached reply is damaged; asking the server");
    }

    std::string text = inputParams.dump();
    engine::Log::Warning("ORVEXAPI request " + type + ": " + Redacted(text, *backend));
    engine::HttpRequest request;
    request.url = backend->url;
    request.contentType = "application/x-www-form-urlencoded";
    request.body = "inputParams=" + engine::FormEncode(engine::Base64Encode(text));
    request.policy = backend->policy;
    engine::HttpResponse response = co_await engine::Http().Post(std::move(request));

    if (response.transportOk && response.status < 400) {
        engine::Log::Warning("ORVEXAPI reply " + type + " (" + std::to_string(response.status) +
                             "): " + Redacted(response.body, *backend));
        json reply = json::parse(response.body, nullptr, false);
        if (!reply.is_object()) {
            engine::Log::Error("ORVEXAPI " + type + ": the reply is not a JSON object");
            fail(response.body);
            co_return;
        }
        // Only a caller that reads the cache gets a file: written for every request, one file
        // per distinct request would pile up, never read.
        if (useCacheTime != -1) {
            try {
                SetCache(cacheKey, response.body);
            } catch (const std::exception& e) {
                // The reply is good; only a later cached answer is lost.
                engine::Log::Error("ORVEXAPI " + type + ": cannot write the reply cache: " + e.what());
            }
        }
        if (onSucess) onSucess(reply);
    } else if (response.transportOk) {
        engine::Log::Warning("ORVEXAPI reply " + type + " (" + std::to_string(response.status) +
                             "): " + Redacted(response.body, *backend));
        fail(response.body);
    } else {
        engine::Log::Warning("ORVEXAPI " + type + " failed: " + Redacted(response.error, *backend));
        fail("");
    }
}

engine::Routine BackendClient::IERegister() {
    if (isRegisterd()) co_return;
    Params fields;
    fields["nickname"] = nickname();
    fields["deviceUniqueID"] = engine::DeviceUniqueIdentifier();
    co_await IERestApi(
        "REGISTER", std::move(fields),
        [](const json& reply) {
            // Two requests started together may both register; the first token stays.
            if (isRegisterd()) return;
            if (auto token = ReadLoginToken(reply)) {
                loginToken(*token);
                engine::Log::Info("ORVEXAPI: registration succeeded");
            } else {
                engine::Log::Error("ORVEXAPI: the registration reply has no loginToken");
            }
        },
        nullptr, -1, true, false);
}

engine::Routine BackendClient::_GetInitData(StatusCallback result) {
    if (ORVEXAPI::getInitData) {
        if (result) result(Status{});
        co_return;
    }
    Status status;
    status.status = ResultStatus::Faild;  // until a reply with the clock arrives
    co_await IERestApi(
        "GET_INIT_DATA", Params::object(),
        [&status](const json& reply) {
            if (auto now = ReadServerNow(reply)) {
                status.status = ResultStatus::Success;
                ORVEXAPI::getInitData = true;
                // The reading is the server's clock now: the time spent waiting for it (or
                // offline before it) is already in it, so the running count starts again.
                ORVEXAPI::_serverTime = *now;
                ORVEXAPI::timer = 0;
            } else {
                engine::Log::Error("ORVEXAPI: the init data has no date-time \"now\"");
                status.status = ResultStatus::Faild;
            }
        },
        [&status](const std::string&) { status.status = ResultStatus::Faild; }, -1, false, false);
    if (result) result(status);
}

engine::Routine BackendClient::_SetPrefrences(std::string data, StatusCallback result) {
    Status status;
    Params fields;
    fields["data"] = std::move(data);
    status.status = ResultStatus::Faild;  // until the reply arrives
    co_await IERestApi(
        "SET_PREFRENCES", std::move(fields),  // kept on purpose: the server's name for the request
        [&status](const json&) { status.status = ResultStatus::Success; },
        [&status](const std::string&) { status.status = ResultStatus::Faild; }, -1, true, true);
    if (result) result(status);
}

}  // namespace harfriz
