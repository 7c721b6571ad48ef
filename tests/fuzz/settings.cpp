// The settings file reader and the typed lookups: a bad file or value is a runtime_error
// naming it; nothing else escapes.
// seeds: assets/settings.json
#include "engine/platform/Settings.h"

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::Scratch() / "settings.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    engine::Settings::Reset();
    try {
        engine::Settings::LoadFile(file);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Every key of the file through every typed lookup.
    nlohmann::json j = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (!j.is_object()) return 0;
    for (auto& [key, v] : j.items()) {
        (void)v;
        engine::Settings::GetString(key);
        try {
            engine::Settings::GetBool(key);
        } catch (const std::runtime_error&) {
        }
        try {
            engine::Settings::GetInt(key);
        } catch (const std::runtime_error&) {
        }
        try {
            engine::Settings::GetDouble(key);
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}
