/*
 * Reads typed values out of parsed JSON and reports what does not fit instead of throwing. Failed
 * checks all go through Problem, which counts them and calls the report callback, so a loader can
 * carry on, gather several faults and look at the count at the end.
 */
#include "engine/platform/JsonFields.h"

#include <algorithm>
#include <limits>

namespace engine {

void JsonFields::Problem(const std::string& subject, const std::string& fault) {
    // Counted even when no callback was given.
    ++problems_;
    if (report_) report_(subject, fault);
}

// The result points into the object, so it is good only while the document lives unchanged. A
// value that is not an object finds nothing and also reports "is missing".
const JsonFields::json* JsonFields::Member(const json& object, const char* name, const std::string& subject) {
    auto it = object.find(name);
    if (it == object.end()) {
        Problem(subject, "is missing");
        return nullptr;
    }
    return &*it;
}

bool JsonFields::IsObject(const json& v, const std::string& subject, const char* kind) {
    if (v.is_object()) return true;
    Problem(subject, std::string("must be ") + kind + ", not " + v.type_name());
    return false;
}

bool JsonFields::IsArray(const json& v, const std::string& subject, const char* kind) {
    if (v.is_array()) return true;
    Problem(subject, std::string("must be ") + kind + ", not " + v.type_name());
    return false;
}

bool JsonFields::ReadString(const json& v, const std::string& subject, std::string& out) {
    if (!v.is_string()) {
        Problem(subject, std::string("must be a string, not ") + v.type_name());
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool JsonFields::ReadInteger(const json& v, const std::string& subject, long long& out) {
    // Goes by how the number was written: 5.0 is held as floating point and refused like 5.5.
    if (!v.is_number_integer()) {
        Problem(subject,
                std::string("must be a whole number, not ") + (v.is_number() ? "a fraction" : v.type_name()));
        return false;
    }
    // 18446744073709551615 becomes 9223372036854775807 here; a plain cast would turn it into -1.
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    out = v.is_number_unsigned() ? static_cast<long long>(std::min(v.get<unsigned long long>(), kMax))
                                 : v.get<long long>();
    return true;
}

bool JsonFields::ReadNumber(const json& v, const std::string& subject, double& out) {
    if (!v.is_number()) {
        Problem(subject, std::string("must be a number, not ") + v.type_name());
        return false;
    }
    out = v.get<double>();
    return true;
}

}  // namespace engine
