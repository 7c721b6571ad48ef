#include "store/SaveRead.h"

#include "engine/core/Log.h"
#include "store/ORVEXAPI.h"

namespace harfriz::SaveRead {

namespace {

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

}  // namespace harfriz::SaveRead
