/*
 * Checks where a setting's value comes from and how it is read. Values may come from a JSON file,
 * from environment variables or from Set, and typed getters convert them or throw. The tests cover
 * the default file, the order of these sources, the accepted forms, the error messages and the
 * hiding of secret values.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/platform/AtomicFile.h"
#include "tests/platform/TempDataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Settings and environment variables outlive a single test, so both are cleared around each one. A
// variable left behind would override the file values that a later test loads.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings::Reset(); }
    void TearDown() override {
        unsetenv("HARFRIZ_BACKEND_URL");
        unsetenv("HARFRIZ_DEV_SHORTCUTS");
        Settings::Reset();
    }
    fs::path Write(const std::string& text) {
        fs::path f = data.Path() / "settings.json";
        WriteFileAtomic(f, text);
        return f;
    }
    harfriz_test::TempDataFolder data;
};

TEST_F(SettingsTest, DefaultFileHoldsTheShippedDefaults) {
    EXPECT_EQ(PackageIdentifier(), "ir.harfriz.game");
    // The default passed is the opposite of the expected value, so a key missing from the file
    // would fail the check.
    EXPECT_FALSE(Settings::GetBool("dev.shortcuts", true));
    EXPECT_EQ(Settings::GetString("backend.url"),
              "http://127.0.0.1:8765/orvexserver/");  // the local stand-in server
    EXPECT_FALSE(Settings::GetBool("backend.allowPlainHttp", true));
    EXPECT_EQ(Settings::GetString("backend.apiKey", "none"), "");
    EXPECT_EQ(Settings::GetString("store.pagePrefix", "none"), "");
    EXPECT_NE(Settings::GetString("render.font"), "");
}

TEST_F(SettingsTest, EnvironmentBeatsFileAndSetBeatsBoth) {
    Settings::LoadFile(Write(R"({"backend.url": "http://file", "dev.shortcuts": true, "n": 3, "x": 0.5})"));
    EXPECT_EQ(Settings::GetString("backend.url"), "http://file");
    EXPECT_TRUE(Settings::GetBool("dev.shortcuts"));
    EXPECT_EQ(Settings::GetInt("n"), 3);
    EXPECT_EQ(Settings::GetDouble("x"), 0.5);
    // Dots and dashes both become underscores, letters become upper case and the prefix is added.
    EXPECT_EQ(Settings::EnvironmentName("dev.short-cuts"), "HARFRIZ_DEV_SHORT_CUTS");
    // Set after the file was loaded and still seen, so the environment is not fixed at load time.
    setenv("HARFRIZ_BACKEND_URL", "http://env", 1);
    setenv("HARFRIZ_DEV_SHORTCUTS", "off", 1);
    EXPECT_EQ(Settings::GetString("backend.url"), "http://env");
    EXPECT_FALSE(Settings::GetBool("dev.shortcuts", true));
    Settings::Set("backend.url", "http://cli");
    EXPECT_EQ(Settings::GetString("backend.url"), "http://cli");
    EXPECT_EQ(Settings::GetString("absent", "d"), "d");
}

TEST_F(SettingsTest, TypedReadsAcceptTheirFormsAndRejectTheRest) {
    struct Case {
        const char* text;
        bool value;
    } bools[] = {{"1", true},  {"TRUE", true},   {"Yes", true}, {"on", true},
                 {"0", false}, {"false", false}, {"NO", false}, {"off", false}};
    for (auto c : bools) {
        // The opposite of the expected value is the default, so text that was not understood could
        // not pass by falling back.
        Settings::Set("b", c.text);
        EXPECT_EQ(Settings::GetBool("b", !c.value), c.value) << c.text;
    }
    // Empty text counts as unset and gives the default, while a misspelling such as "ture" throws
    // instead of quietly falling back.
    Settings::Set("b", "");
    EXPECT_TRUE(Settings::GetBool("b", true));
    for (const char* bad : {"ture", "2"}) {
        Settings::Set("b", bad);
        EXPECT_THROW(Settings::GetBool("b"), std::runtime_error) << bad;
    }
    Settings::Set("i", " 42 ");
    EXPECT_EQ(Settings::GetInt("i"), 42);
    // Trailing letters, fractions and values beyond a 32-bit int (at most 2147483647) are refused;
    // spaces around the number are allowed.
    for (const char* bad : {"4x", "1.5", "99999999999"}) {
        Settings::Set("i", bad);
        EXPECT_THROW(Settings::GetInt("i"), std::runtime_error) << bad;
    }
}

TEST_F(SettingsTest, MalformedFileNamesFileAndProblem) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\"a\": ", "not valid JSON"},
        {"{\"a\": 1e400}", "not valid JSON (number overflow parsing '1e400' at line 1"},
        {"[1]", "must be a JSON object"},
        {"{\"a\": {\"b\": 1}}", "\"a\" must be a string, a number or a bool"},
        {"{\"a\": null}", "\"a\""},
    };
    for (auto c : cases) {
        fs::path f = Write(c.text);
        try {
            Settings::LoadFile(f);
            // Reached only if the load did not throw; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Settings::LoadFile(data.Path() / "absent.json"), std::runtime_error);
}

TEST_F(SettingsTest, SecretValuesStayOutOfMessages) {
    struct Case {
        const char* key;
        bool secret;
    } cases[] = {{"backend.apiKey", true}, {"push.TOKEN", true},   {"portal.password", true},
                 {"ads.secret", true},     {"backend.url", false}, {"dev.shortcuts", false}};
    // The key's name decides, and push.TOKEN shows that case does not matter.
    for (auto c : cases) EXPECT_EQ(Settings::IsSecretKey(c.key), c.secret) << c.key;

    Settings::Set("backend.apiKey", "s3cr3t-value");
    try {
        // The text is not a number, so GetInt throws; for a secret key the message must leave the
        // value out.
        Settings::GetInt("backend.apiKey");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).find("s3cr3t"), std::string::npos) << e.what();
    }
}

}  // namespace
