/*
 * Feeds JsonFields wrong values and checks the reports it makes, what it leaves untouched, and how
 * it reads an oversized integer.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/platform/JsonFields.h"

namespace engine {
namespace {

TEST(JsonFields, ReportsEachFaultInOneWording) {
    std::vector<std::string> reports;
    // Subject and fault arrive separately; joining them with a space gives the full sentences
    // compared below.
    JsonFields f([&](const std::string& subject, const std::string& fault) {
        reports.push_back(subject + " " + fault);
    });
    const auto doc =
        nlohmann::json::parse(R"({"n": 2.5, "s": 3, "a": {}, "o": [], "big": 18446744073709551615})");
    // Starting values that the refused reads must leave alone.
    long long n = 7;
    std::string s = "kept";
    double d = 0;
    // Uses Member because indexing a const document with a missing key is undefined; Member
    // reports it and returns null.
    EXPECT_EQ(f.Member(doc, "gone", "gone"), nullptr);
    EXPECT_FALSE(f.ReadInteger(doc["n"], "n", n));
    EXPECT_FALSE(f.ReadString(doc["s"], "s", s));
    EXPECT_FALSE(f.IsArray(doc["a"], "a", "an array of rows"));
    EXPECT_FALSE(f.IsObject(doc["o"], "o"));
    EXPECT_FALSE(f.ReadNumber(doc["a"], "a", d));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "gone is missing", "n must be a whole number, not a fraction",
                           "s must be a string, not number", "a must be an array of rows, not object",
                           "o must be an object, not array", "a must be a number, not object"}));
    EXPECT_EQ(f.problems(), reports.size());

    // Too large for long long reads as its largest value, so a range check refuses it.
    ASSERT_TRUE(f.ReadInteger(doc["big"], "big", n));
    // The document holds 18446744073709551615, above the long long maximum of 9223372036854775807,
    // so it is clamped rather than wrapped to -1.
    EXPECT_EQ(n, std::numeric_limits<long long>::max());
}

}  // namespace
}  // namespace engine
