// Runs a program built beside the test program through the shell and keeps what it printed
// and its exit code (-1 when it did not exit by itself).
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace harfriz_test {

struct ToolRun {
    int code = -1;
    std::string out;
};

// `program` from the test program's folder with `args`; `tail` is the rest of the shell line
// (redirections). `prefix` goes before it (environment settings, a time limit).
inline ToolRun RunTool(const std::string& prefix, const std::string& program, const std::string& args,
                       const std::string& tail) {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / program;
    const std::string cmd = prefix + "'" + exe.string() + "' " + args + " " + tail;
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace harfriz_test
