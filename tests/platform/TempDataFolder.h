// Points the data folder at a fresh temporary folder for one test and removes it afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/StorageFailures.h"

namespace harfriz_test {

class TempDataFolder {
  public:
    TempDataFolder() {
        std::random_device rd;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // folders.
        path_ = std::filesystem::temp_directory_path() /
                ("harfriz-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        engine::Paths::SetDataFolderOverride(path_);
        engine::StorageFailures::Reset();
    }
    ~TempDataFolder() {
        // A hook left behind could refer to locals of a finished test, so it is cleared even when
        // the test ended early.
        engine::SetAtomicWriteHookForTests({});
        engine::Paths::SetDataFolderOverride({});
        std::error_code ec;
        // The error_code form does not throw on a file system error, which matters in a
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace harfriz_test
