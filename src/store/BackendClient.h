// The client of the maker's backend: every operation is one form POST of a Base64-wrapped
// JSON envelope to the "backend.url" setting, made by a routine of the one ORVEXAPI behaviour
// (created on first use on an object kept across scene loads). Requests first fetch the
// server's init data (its clock) and register the device when asked to; callbacks run on the
// main thread once the exchange is over. Replies are cached in the cache folder by the hash of
// the request. Settings: "backend.url", "backend.apiKey" (also HARFRIZ_BACKEND_URL,
// HARFRIZ_BACKEND_APIKEY), "backend.allowPlainHttp" (plain HTTP to a host other than
// loopback), "backend.connectTimeout" and "backend.timeout" (seconds, above 0; 10 and 30 by
// default), "dev.shortcuts" (F11 wipes the save store). The API key, the login token and the
// URL never reach the log. The game reaches it through ORVEXAPI.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Routine.h"
#include "store/OrvexTypes.h"
#include "store/ServerClock.h"

namespace harfriz {

class ORVEXAPI;

class BackendClient {
  public:
    using Status = OrvexStatus;
    // The request's own fields, kept in the order they were added (the envelope follows them).
    using Params = nlohmann::ordered_json;
    using OnSuccess = std::function<void(const nlohmann::json& reply)>;
    using OnFailed = std::function<void(const std::string& replyText)>;
    using StatusCallback = std::function<void(Status)>;

    // The behaviour; created on first use on a new object "ORVEXAPI" kept across scene loads.
    static ORVEXAPI* instance();
    // The last server clock reading plus the unscaled seconds since the instance started.
    static DateTime serverTime();
    static std::string loginToken();  // "LOGINTOKEN", "NONE" when not registered
    static void loginToken(const std::string& token);
    static bool isRegisterd();
    // "orvex.nickname"; on first read a guest name "میهمان." + 999..999998 is stored.
    static std::string nickname();

    // One request. `useCacheTime` -1 never answers from the cache; otherwise a cache file
    // younger than that many seconds answers instead of the server. A reply that is not a JSON
    // object, a status of 400 or more, or no reply at all goes to `onFailed` with the reply
    // text (empty when nothing came); a good reply is cached and goes to `onSucess`.
    static engine::Routine IERestApi(std::string type, Params inputParams, OnSuccess onSucess,
                                     OnFailed onFailed, int useCacheTime, bool getGameData,
                                     bool registerFlag);
    static engine::Routine IERegister();
    // Sends nothing once the init data has arrived in this engine.
    static engine::Routine _GetInitData(StatusCallback result);
    static engine::Routine _SetPrefrences(std::string data, StatusCallback result);

    static std::string MD5Hash(const std::string& input);
    // True when the cache file of `key` is missing or older (or newer) than `time` seconds.
    static bool IsExpireCache(const std::string& key, int time);
    static void SetCache(const std::string& key, const std::string& value);
    // The whole file, or an empty text when there is none.
    static std::string GetCache(const std::string& key);
    static std::filesystem::path CacheFile(const std::string& key);

    // The behaviour's frames: the server clock runs on, F11 (with "dev.shortcuts") wipes the
    // save store, and the init data is asked for again every few seconds.
    static void OnCreate(ORVEXAPI& api);
    static void Update(ORVEXAPI& api);
};

}  // namespace harfriz
