/*
 * Checks that an atomic write either replaces the whole file or leaves the old one as it was. Each
 * test that touches the disk works in its own temporary folder and counts the entries left there,
 * so a forgotten temporary file shows up as a wrong count. A hook that runs between writing the
 * temporary and renaming it stands in for a crash.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include "engine/platform/AtomicFile.h"
#include "tests/platform/TempDataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

size_t FileCount(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporary) {
    harfriz_test::TempDataFolder tmp;
    fs::path file = tmp.Path() / "a.txt";
    WriteFileAtomic(file, "first");
    // Going from 5 bytes to 100000 and then to none shows that no old content survives in either
    // direction.
    WriteFileAtomic(file, std::string(100000, 'x'));
    EXPECT_EQ(ReadFileToString(file), std::string(100000, 'x'));
    WriteFileAtomic(file, "");
    EXPECT_EQ(ReadFileToString(file), "");
    EXPECT_EQ(FileCount(tmp.Path()), 1u);
}

TEST(AtomicFile, ThrowBeforeRenameKeepsOldFile) {
    harfriz_test::TempDataFolder tmp;
    fs::path file = tmp.Path() / "a.txt";
    WriteFileAtomic(file, "old");
    fs::path seenTmp;
    SetAtomicWriteHookForTests([&](const fs::path& t) {
        seenTmp = t;
        EXPECT_EQ(ReadFileToString(t), "new");  // flushed before the hook runs
        throw std::runtime_error("crash");
    });
    EXPECT_THROW(WriteFileAtomic(file, "new"), std::runtime_error);
    SetAtomicWriteHookForTests({});
    EXPECT_EQ(ReadFileToString(file), "old");
    EXPECT_TRUE(IsAtomicTempName(seenTmp.filename().string())) << seenTmp;
    EXPECT_EQ(seenTmp.filename().string().rfind("a.txt.tmp~", 0), 0u);
    // The exception must also clean up the temporary, whose path the hook saved before throwing.
    EXPECT_FALSE(fs::exists(seenTmp));
    EXPECT_EQ(FileCount(tmp.Path()), 1u);
}

TEST(AtomicFile, FailuresThrowSystemError) {
    harfriz_test::TempDataFolder tmp;
    EXPECT_THROW(WriteFileAtomic(tmp.Path() / "missing" / "a.txt", "x"), std::system_error);
    EXPECT_THROW(ReadFileToString(tmp.Path() / "absent"), std::system_error);
    // The path exists here but is a folder, which has to fail like an absent file.
    EXPECT_THROW(ReadFileToString(tmp.Path()), std::system_error);
    // A name at the length limit still gets a temporary that fits.
    std::string longName(255, 'n');
    // The mark and its 16 digits add 21 characters, so simply appending them would give 276, over
    // the usual limit of 255.
    WriteFileAtomic(tmp.Path() / longName, "ok");
    EXPECT_EQ(ReadFileToString(tmp.Path() / longName), "ok");
    EXPECT_THROW(WriteFileAtomic(tmp.Path() / std::string(256, 'n'), "x"), std::system_error);
    // Only the long-named file remains; the refused writes left nothing behind.
    EXPECT_EQ(FileCount(tmp.Path()), 1u);
}

TEST(AtomicFile, RecognisesTemporaryNames) {
    // A temporary name is a non-empty name, then ".tmp~", then exactly 16 lower-case hexadecimal
    // digits.
    struct Case {
        const char* name;
        bool temp;
    } cases[] = {
        {"prefs.json.tmp~0123456789abcdef", true},
        {"Q29pbkNvdW50.tmp~ffffffffffffffff", true},
        {"prefs.json", false},
        {"prefs.json.tmp~0123456789abcde", false},   // one digit short
        {"prefs.json.tmp~0123456789ABCDEF", false},  // upper-case digits are never made
        {"x.tmp-0123456789abcdef", false},
        {".tmp~0123456789abcdef", false},  // no file name before the mark
    };
    for (auto c : cases) EXPECT_EQ(IsAtomicTempName(c.name), c.temp) << c.name;
}

}  // namespace
