/*
 * Reads a whole regular file into a string under a size limit. The file is opened first and then
 * checked through its descriptor, so checks and reads concern the same file even if the path is
 * replaced meanwhile. The size is tested from fstat before reading and again after each block.
 */
#include "engine/platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Only exact multiples are shortened: 16777216 becomes "16 MiB", 16777217 stays "16777217 bytes".
std::string Size(std::uintmax_t bytes) {
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& problem) {
    throw InputFileError("'" + path.string() + "' " + problem);
}

// Closes the descriptor on every way out, including the exceptions thrown by Fail.
struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

}  // namespace

std::string ReadInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int raw = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (raw < 0) Fail(path, "cannot be read: " + std::generic_category().message(errno));
    Fd fd{raw};
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) Fail(path, "cannot be read: " + std::generic_category().message(errno));
    if (S_ISDIR(st.st_mode)) Fail(path, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) Fail(path, "is not a regular file (a pipe, a device or a socket)");
    const auto tooBig = [&](std::uintmax_t size) {
        Fail(path, "is " + Size(size) + "; at most " + Size(maxBytes) + " is read");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) tooBig(static_cast<std::uintmax_t>(st.st_size));

    // The file may still grow while it is read: the limit holds for what is read, too.
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.fd, buf, sizeof buf);
        if (n < 0) {
            // A signal arrived before any data was read; nothing is lost by trying again.
            if (errno == EINTR) continue;
            Fail(path, "cannot be read: " + std::generic_category().message(errno));
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // Tested per block, so out never passes the limit by more than one 64 KiB buffer.
        if (out.size() > maxBytes) tooBig(out.size());
    }
    return out;
}

}  // namespace engine
