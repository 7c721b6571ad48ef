// A save folder as it may be found on disk: any file names and contents. Loading never
// throws; reading a key throws only SaveFormatError (a value that is not Base64 or not the
// asked type); a write after that lands and is read back after a restart.
//
// Input: file name and content pairs, each string ended by a backslash and one more
// character (a doubled backslash is a backslash).
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "engine/backend/headless/Harness.h"
#include "store/ORVEXAPI.h"

using harfriz::ORVEXAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = fuzz::Scratch();
    std::error_code ec;
    std::filesystem::remove_all(dir / "save", ec);
    std::filesystem::create_directories(dir / "save");
    FuzzedDataProvider in(data, size);
    for (int n = 0; n < 8 && in.remaining_bytes() > 0; ++n) {
        std::string name = in.ConsumeRandomLengthString(64);
        std::string content = in.ConsumeRandomLengthString(256);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
            name.find('\0') != std::string::npos)
            continue;
        fuzz::WriteFile(dir / "save" / name, content);
    }
    // The game starting on the folder, and later once more.
    engine::Harness game(engine::Harness::Options{.dataDir = dir});
    try {
        ORVEXAPI::GetDataPrefrences();
    } catch (const harfriz::SaveFormatError&) {
    }
    for (const char* key :
         {"CoinCount", "Stars", "Star_0_0", "LEVEL_DONE_TIME_0_0", "LEVEL_IS_DONE_0_1", "Inventory"}) {
        try {
            ORVEXAPI::GetInt(key, 0);
        } catch (const harfriz::SaveFormatError&) {
        }
        try {
            ORVEXAPI::GetFloat(key, -1);
        } catch (const harfriz::SaveFormatError&) {
        }
        try {
            ORVEXAPI::GetBool(key, false);
        } catch (const harfriz::SaveFormatError&) {
        }
    }
    ORVEXAPI::SetInt("CoinCount", 150);
    game.Restart();
    if (ORVEXAPI::GetInt("CoinCount", 0) != 150) std::abort();
    return 0;
}
