/*
 * Checks the Persian and English text tables and the lookups built on them: matching keys and
 * placeholders, language and digit settings, missing keys, clock and number formatting, and
 * malformed input. The language and digit choices live in engine::Settings, state the tests share,
 * so the fixture resets it after each test. One test also scans the source folders, so that a key
 * named in the code but absent from a table fails here.
 */
#include "text/Strings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

using harfriz::Strings;
using harfriz::StringsError;

namespace {

class StringsTest : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, so a language or digit setting cannot leak into the next
    // test, which counts on the defaults.
    void TearDown() override { engine::Settings::Reset(); }
};

// Gives the distinct numbered placeholders of a text. Being a set, it ignores order and repeats:
// "{1} of {0}, {1}" and "{0}/{1}" both give {0} and {1}, so a translation may reorder them.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex kPlaceholder(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator();
         ++it)
        out.insert(it->str());
    return out;
}

// Every key the code names: the first argument of Strings::Get, Format or Has.
std::set<std::string> KeysUsedInCode() {
    std::filesystem::path root = engine::Paths::SourceAssetsFolder().parent_path();
    // Finds keys written as a literal right after the parenthesis, even on the next line because
    // of \s*. A key passed in a variable is not found, so this scan does not cover it.
    static const std::regex kUse(R"(Strings::(?:Get|Format|Has)\(\s*"([^"]+)\")");
    std::set<std::string> keys;
    for (const char* dir : {"src", "app"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / dir)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path());
            std::stringstream s;
            s << in.rdbuf();
            std::string text = s.str();
            // A cheap test that spares files without any such call the much slower regex.
            if (text.find("Strings::") == std::string::npos) continue;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), kUse); it != std::sregex_iterator();
                 ++it)
                keys.insert((*it)[1]);
        }
    return keys;
}

}  // namespace

TEST_F(StringsTest, ShippedTablesHoldEveryKeyTheCodeNamesWithTheSamePlaceholders) {
    const auto& fa = Strings::TableOf("fa");
    const auto& en = Strings::TableOf("en");
    for (const auto& [key, text] : fa) {
        // Must be an ASSERT: en.at(key) below would throw if the key were missing.
        ASSERT_TRUE(en.count(key)) << key << " is in fa.json but not in en.json";
        EXPECT_EQ(Placeholders(text), Placeholders(en.at(key))) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    // The first loop only proves that fa is contained in en; this one proves the reverse.
    for (const auto& [key, text] : en)
        EXPECT_TRUE(fa.count(key)) << key << " is in en.json but not in fa.json";
    std::set<std::string> used = KeysUsedInCode();
    // Without this, a scan that found nothing would let the loop below pass without checking a
    // key.
    EXPECT_FALSE(used.empty());
    for (const auto& key : used) {
        EXPECT_TRUE(fa.count(key)) << "the code asks for \"" << key << "\", which fa.json lacks";
        EXPECT_TRUE(en.count(key)) << "the code asks for \"" << key << "\", which en.json lacks";
    }
}

TEST_F(StringsTest, PersianByDefaultEnglishBySetting) {
    EXPECT_EQ(Strings::Get("button.ok"), "تأیید");
    EXPECT_EQ(Strings::Format("hud.level", {12}), "مرحله ۱۲");
    engine::Settings::Set("ui.language", "en");
    EXPECT_EQ(Strings::Get("button.ok"), "OK");
    EXPECT_EQ(Strings::Format("hud.level", {12}), "Level 12");  // Latin digits with the English table
    // The digit setting wins over the language's own digits, so an English text can carry Persian
    // ones.
    engine::Settings::Set("ui.digits", "persian");
    EXPECT_EQ(Strings::Format("hud.level", {12}), "Level ۱۲");
    engine::Settings::Set("ui.language", "de");
    EXPECT_THROW(Strings::Get("button.ok"), StringsError);
    EXPECT_THROW(Strings::Check(), StringsError);
}

TEST_F(StringsTest, MissingKeyShowsTheKeyAndLogsAnError) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors, so it has to be removed before the test
    // returns. That is why RemoveSink comes ahead of the ASSERT, which can return early.
    int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
        if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    });
    EXPECT_EQ(Strings::Get("home.noSuchKey"), "home.noSuchKey");
    EXPECT_EQ(Strings::Get("home.noSuchKey"), "home.noSuchKey");
    EXPECT_FALSE(Strings::Has("home.noSuchKey"));
    EXPECT_EQ(Strings::Format("hud.level", {}), "مرحله {0}");  // too few arguments: left visible
    engine::Log::RemoveSink(sink);
    // Five calls leave two errors: the repeated Get adds no second one, Has adds none, and the
    // short Format adds its own. The ASSERT also guards the indexing below.
    ASSERT_EQ(errors.size(), 2u);  // once per problem, not once per frame
    EXPECT_NE(errors[0].find("home.noSuchKey"), std::string::npos);
    EXPECT_NE(errors[1].find("hud.level"), std::string::npos);
}

TEST_F(StringsTest, NumbersAndClocks) {
    struct Case {
        int seconds;
        const char *persian, *latin;
    } clocks[] = {{0, "۰:۰۰", "0:00"},     {5, "۰:۰۵", "0:05"},  {185, "۳:۰۵", "3:05"},
                  {600, "۱۰:۰۰", "10:00"}, {-3, "۰:۰۰", "0:00"}, {3725, "۶۲:۰۵", "62:05"}};
    // Minutes are not split into hours and seconds take two digits: 3725 = 62 * 60 + 5 gives
    // 62:05. A negative time shows as zero.
    for (const auto& c : clocks) EXPECT_EQ(Strings::Clock(c.seconds), c.persian) << c.seconds;
    EXPECT_EQ(Strings::Number(1234567890), "۱۲۳۴۵۶۷۸۹۰");
    EXPECT_EQ(Strings::Number(-12), "-۱۲");
    // Only the digits change; the slash, the space and the letters stay as they are.
    EXPECT_EQ(Strings::Digits("3/10 ab"), "۳/۱۰ ab");
    engine::Settings::Set("ui.digits", "latin");
    for (const auto& c : clocks) EXPECT_EQ(Strings::Clock(c.seconds), c.latin) << c.seconds;
    EXPECT_EQ(Strings::Number(250), "250");
    engine::Settings::Set("ui.digits", "arabic");
    EXPECT_THROW(Strings::Number(1), StringsError);
}

TEST_F(StringsTest, MalformedTablesNameTheFileAndTheProblem) {
    struct Case {
        const char *text, *problem;
    } cases[] = {
        {"{\"home.play\": \"a\"", "not valid JSON"},
        {"[\"home.play\"]", "must be a JSON object"},
        {"{\"home.play\": 3}", "\"home.play\" must be a text"},
        {"{\"Play\": \"a\"}", "the key \"Play\""},
        {"{\"home..play\": \"a\"}", "the key \"home..play\""},
        {"{\"home.play\": \"a\", \"home.play\": \"b\"}", "\"home.play\" appears twice"},
        {"{\"home.play\": \"a {x}\"}", "not a placeholder"},
        {"{\"home.play\": \"a }\"}", "without its '{'"},
    };
    for (const auto& c : cases) {
        try {
            Strings::Parse(c.text, "strings/fa.json");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const StringsError& e) {
            std::string what = e.what();
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the file name passed to Parse.
            EXPECT_EQ(what.rfind("strings/fa.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
    // Parse accepts an empty text and a key with digits and an underscore. It is the shipped
    // Persian table that may not hold empty texts, as the first test checks.
    auto t = Strings::Parse("{\"home.play\": \"بازی {0}\", \"daily.day_2\": \"\"}", "x");
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("home.play"), "بازی {0}");
}
