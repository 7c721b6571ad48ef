// Reading a whole file someone named (a tool's argument, a settings or level file): only a
// regular file is read, and only up to a stated size, so a folder, a FIFO or /dev/zero named
// by mistake fails at once with a plain message instead of hanging or eating memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// The message names the file and what is wrong with it ("is a folder, not a file", "is not a
// regular file", "is 20 MiB; at most 16 MiB is read", or the system's reason).
class InputFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Size limits of the inputs the game and its tools read, in one place so the docs can say them.
constexpr std::uintmax_t kMiB = 1024 * 1024;
constexpr std::uintmax_t kLevelFileLimit = 16 * kMiB;  // level data
constexpr std::uintmax_t kWordListLimit = 64 * kMiB;   // dictionary source and asset
constexpr std::uintmax_t kSmallTextLimit = 1 * kMiB;   // settings, tunables, text lines

// The whole content of `path`. Throws InputFileError when it is missing, unreadable, not a
// regular file (checked on the opened file, without blocking on a FIFO) or over `maxBytes`.
std::string ReadInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace engine
