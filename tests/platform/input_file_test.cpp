// Reading a named input file: only a regular file, only up to its limit, and never a wait on
// a pipe; each refusal names the file and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/platform/InputFile.h"
#include "tests/platform/TempDataFolder.h"

namespace fs = std::filesystem;

TEST(InputFile, ReadsARegularFileAndRefusesEverythingElse) {
    harfriz_test::TempDataFolder dir;
    const fs::path file = dir.Path() / "levels.json";
    std::ofstream(file) << "0123456789";
    const fs::path fifo = dir.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(engine::ReadInputFile(file, 10), "0123456789");

    struct Case {
        fs::path path;
        std::uintmax_t limit;
        const char* says;
    } cases[] = {
        {dir.Path(), 100, "is a folder, not a file"},
        {fifo, 100, "is not a regular file"},
        {"/dev/zero", 100, "is not a regular file"},
        {file, 9, "is 10 bytes; at most 9 bytes is read"},
        {dir.Path() / "missing.json", 100, "cannot be read: No such file or directory"},
    };
    for (const Case& c : cases) {
        try {
            engine::ReadInputFile(c.path, c.limit);
            ADD_FAILURE() << c.path << " was read";
        } catch (const engine::InputFileError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + c.path.string() + "' " + c.says), std::string::npos)
                << e.what();
        }
    }
}
