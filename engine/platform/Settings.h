// Build and run settings, one set per engine (see EngineState). Three layers, later ones winning: the
// settings file (a JSON object of string, number and bool values; by default the "settings.json" asset), the
// environment
// (<PREFIX><KEY>, the prefix being AppIdentity::environmentPrefix, with the key in upper case and '.' and '-'
// written as '_'), and explicit Set() calls (the app turns `--set key=value` into those).
//
// The default file is read on the first lookup when LoadFile was not called. A malformed file
// throws std::runtime_error naming the file and the problem; a value that does not parse as
// the requested type throws std::runtime_error naming the key. Values of secret keys (see
// IsSecretKey) never appear in a message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Settings {
  public:
    // Replaces the file layer. Throws std::runtime_error on a missing or malformed file.
    static void LoadFile(const std::filesystem::path& file);
    static void Set(const std::string& key, const std::string& value);

    static std::string GetString(const std::string& key, const std::string& def = "");
    // "1", "true", "yes", "on" are true, "0", "false", "no", "off" false (any case); an empty
    // value gives `def`; anything else throws.
    static bool GetBool(const std::string& key, bool def = false);
    // An empty value gives `def`; text that is not a number throws.
    static int GetInt(const std::string& key, int def = 0);
    static double GetDouble(const std::string& key, double def = 0);

    // The value from Set() or the environment only, without reading any file. Used where the
    // settings file itself has to be found first (the assets folder).
    static std::optional<std::string> Override(const std::string& key);

    // The environment variable that overrides a key.
    static std::string EnvironmentName(const std::string& key);

    // Forgets every layer (tests); the default file is read again on the next lookup.
    static void Reset();

    // Keys containing "key", "secret", "token" or "password" (any case) are never logged.
    static bool IsSecretKey(const std::string& key);
};

// Settings "app.packageId", default AppIdentity::packageId.
std::string PackageIdentifier();

}  // namespace engine
