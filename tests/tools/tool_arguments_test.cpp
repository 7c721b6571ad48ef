// The programs' bad arguments: a folder for a file, a file for a folder, a folder that cannot
// be made, a pipe, /dev/zero, a file over the limit, an unknown renderer, a missing assets
// folder. Each ends at once with its exit code and a message naming the problem; none hangs
// or dies of an uncaught exception (the runs have a time limit).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/platform/InputFile.h"
#include "tests/platform/TempDataFolder.h"
#include "tests/tools/ToolRun.h"

namespace fs = std::filesystem;

namespace {

using harfriz_test::ToolRun;

// Runs a program built beside this test program, killed after 10 s (stdout and stderr).
ToolRun Tool(const std::string& program, const std::string& args) {
    return harfriz_test::RunTool("HARFRIZ_QUIET=1 timeout 10 ", program, args, "2>&1 </dev/null");
}

}  // namespace

TEST(ToolArguments, BadFilesAndFoldersEndAtOnceWithAClearMessage) {
    harfriz_test::TempDataFolder dir;
    const std::string d = dir.Path().string();
    const std::string file = d + "/plain.txt";
    std::ofstream(file) << "x";
    const std::string fifo = d + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = d + "/big.json";
    std::ofstream(big).close();
    fs::resize_file(big, engine::kLevelFileLimit + 1);  // sparse: no time or space to write
    const std::string bigDict = d + "/big.dic";
    std::ofstream(bigDict).close();
    fs::resize_file(bigDict, engine::kWordListLimit + 1);

    struct Case {
        const char* program;
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"harfriz-levels", "validate " + d, 1, "is a folder, not a file"},
        {"harfriz-levels", "validate " + fifo, 1, "is not a regular file"},
        {"harfriz-levels", "validate /dev/zero", 1, "'/dev/zero' is not a regular file"},
        {"harfriz-levels", "validate " + big, 1, "is 16777217 bytes; at most 16 MiB is read"},
        {"harfriz-levels", "solve /dev/zero", 1, "'/dev/zero' is not a regular file"},
        {"harfriz-levels", "preview " + fifo + " --chapter 1 --level 1", 1, "is not a regular file"},
        {"harfriz-levels", "stats " + d, 1, "is a folder, not a file"},
        {"dictbuild", fifo + " " + d + "/words.txt", 1, "is not a regular file"},
        {"dictbuild", "/dev/zero " + d + "/words.txt", 1, "is not a regular file"},
        {"dictbuild", bigDict + " " + d + "/words.txt", 1, "at most 64 MiB is read"},
        {"dictbuild", d + " " + d + "/words.txt", 1, "is a folder, not a file"},
        {"dictbuild", file + " " + file + "/sub/words.txt", 1, "cannot create the folder"},
        {"sfxgen", file, 1, "cannot create " + file},
        {"sfxgen", file + "/sub", 1, "cannot create " + file + "/sub"},
        {"harfriz", "--headless --frames 1 --data-dir " + d + "/data --set render.renderer=bogus", 2,
         "the setting render.renderer is 'bogus'; it takes auto, software or accelerated"},
        {"harfriz", "--headless --frames 1 --data-dir " + d + "/data --assets " + d + "/nowhere", 2,
         "--assets " + d + "/nowhere: no such folder"},
        {"harfriz", "--headless --frames 1 --data-dir " + d + "/data --assets " + file, 2, "is not a folder"},
        {"harfriz", "--headless --frames 1 --data-dir " + file, 2, "is a file, not a folder"},
        {"harfriz", "--headless --frames 1 --data-dir " + file + "/sub", 2, "cannot be created"},
        {"harfriz", "--headless --frames 1 --data-dir " + d + "/data --settings " + fifo, 1,
         "is not a regular file"},
        {"harfriz", "--headless --frames 1 --data-dir " + d + "/data --settings /dev/zero", 1,
         "'/dev/zero' is not a regular file"},
    };
    for (const Case& c : cases) {
        ToolRun r = Tool(c.program, c.args);
        EXPECT_EQ(r.code, c.code) << c.program << " " << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.program << " " << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("terminate called"), std::string::npos) << r.out;
    }
}
