// The field checker every loader of JSON data uses: it reads typed values out of a parsed
// document and words what is wrong with one the same way everywhere ("must be a whole
// number, not a fraction", "is missing"). The loader names the value (its "subject": a
// field, an entry, with where it sits) and decides what a report becomes.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class JsonFields {
  public:
    using json = nlohmann::json;
    // Called once per problem, with the value's subject and the fault ("must be ...").
    using Report = std::function<void(const std::string& subject, const std::string& fault)>;

    explicit JsonFields(Report report) : report_(std::move(report)) {}

    void Problem(const std::string& subject, const std::string& fault);
    // Problems reported so far.
    size_t problems() const { return problems_; }

    // The member `name` of an object; null after reporting "is missing".
    const json* Member(const json& object, const char* name, const std::string& subject);

    // Each returns true when the value is of its kind; otherwise it reports
    // "must be <kind>, not <what the value is>" and returns false, leaving `out` alone.
    bool IsObject(const json& v, const std::string& subject, const char* kind = "an object");
    bool IsArray(const json& v, const std::string& subject, const char* kind = "an array");
    bool ReadString(const json& v, const std::string& subject, std::string& out);
    // A whole number (a fraction is refused); an unsigned value beyond the range of long long
    // reads as the largest long long, so range checks see it as too large.
    bool ReadInteger(const json& v, const std::string& subject, long long& out);
    bool ReadNumber(const json& v, const std::string& subject, double& out);

  private:
    Report report_;
    size_t problems_ = 0;
};

}  // namespace engine
