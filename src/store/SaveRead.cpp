/*
 * Wraps the typed getters so that an unreadable value ends in a default or a rebuilt value instead
 * of a SaveFormatError. The plain readers go through OrAbsent, and the overloads taking `rebuild`
 * go through OrRebuilt. Both set the damaged file aside, which also makes the store forget the
 * key.
 */
#include "store/SaveRead.h"

#include "engine/core/Log.h"
#include "store/ORVEXAPI.h"

namespace harfriz::SaveRead {

namespace {

// Only SaveFormatError is handled; other exceptions reach the caller. `get` passes the same
// default to the store, so a missing key and a damaged one give the same answer.
template <typename T, typename Get>
T OrAbsent(const std::string& key, T alter, Get get) {
    try {
        return get();
    } catch (const SaveFormatError& e) {
        engine::Log::Warning("save store: \"" + key + "\" cannot be read (" + e.what() +
                             "); taken as absent");
        ORVEXAPI::SetAsideDamaged(key);
        return alter;
    }
}

std::string Shown(int v) {
    return SaveText::FormatInt(v);
}
std::string Shown(bool v) {
    return SaveText::FormatBool(v);
}

template <typename T, typename Get, typename Set>
T OrRebuilt(const std::string& key, T alter, Get get, Set set,
            const std::function<std::optional<T>()>& rebuild) {
    try {
        return get();
    } catch (const SaveFormatError& e) {
        // Must come before the write below, or the freshly rebuilt file would be the one moved
        // away.
        ORVEXAPI::SetAsideDamaged(key);
        // Runs inside the handler, so a SaveFormatError thrown by `rebuild` itself is not caught
        // here.
        std::optional<T> value = rebuild();
        if (!value) {
            engine::Log::Warning("save store: \"" + key + "\" cannot be read (" + e.what() +
                                 "); taken as absent");
            return alter;
        }
        set(*value);
        engine::Log::Warning("save store: \"" + key + "\" cannot be read (" + e.what() + "); rebuilt as " +
                             Shown(*value) + " from the keys beside it");
        return *value;
    }
}

}  // namespace

std::string String(const std::string& key, const std::string& alter) {
    return OrAbsent(key, alter, [&] { return ORVEXAPI::GetString(key, alter); });
}
int Int(const std::string& key, int alter) {
    return OrAbsent(key, alter, [&] { return ORVEXAPI::GetInt(key, alter); });
}
float Float(const std::string& key, float alter) {
    return OrAbsent(key, alter, [&] { return ORVEXAPI::GetFloat(key, alter); });
}
double Double(const std::string& key, double alter) {
    return OrAbsent(key, alter, [&] { return ORVEXAPI::GetDouble(key, alter); });
}
bool Bool(const std::string& key, bool alter) {
    return OrAbsent(key, alter, [&] { return ORVEXAPI::GetBool(key, alter); });
}

// If the stored total is damaged and `rebuild` returns 12, then 12 is written and returned; on
// nullopt `alter` is returned and nothing is written.
int Int(const std::string& key, int alter, const std::function<std::optional<int>()>& rebuild) {
    return OrRebuilt<int>(
        key, alter, [&] { return ORVEXAPI::GetInt(key, alter); }, [&](int v) { ORVEXAPI::SetInt(key, v); },
        rebuild);
}
bool Bool(const std::string& key, bool alter, const std::function<std::optional<bool>()>& rebuild) {
    return OrRebuilt<bool>(
        key, alter, [&] { return ORVEXAPI::GetBool(key, alter); }, [&](bool v) { ORVEXAPI::SetBool(key, v); },
        rebuild);
}

}  // namespace harfriz::SaveRead
