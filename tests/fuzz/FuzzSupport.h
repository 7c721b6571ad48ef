// What the fuzz targets share: the input as text, a scratch data folder of their own, and a
// quiet log. A target is one .cpp in this folder defining LLVMFuzzerTestOneInput; it lets
// through only the errors its reader documents, so anything else (another exception, a
// sanitizer report, a hang) is a finding. Its seeds are the files named on a line
// "// seeds: <paths or globs from the project root>" in the source, and the files in
// tests/fuzz/seeds/<name>/ when that folder exists.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh folder per process, set as the data folder, removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        engine::Log::SetEcho(false);
        auto d = std::filesystem::temp_directory_path() / ("harfriz-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        engine::Paths::SetDataFolderOverride(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("harfriz-fuzz-" + std::to_string(getpid())), ec);
        });
        return d;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace fuzz
