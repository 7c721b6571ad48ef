// The preferences file: whatever it holds, loading never throws (a bad file is moved aside)
// and a value read back is written back the same.
#include "engine/platform/Prefs.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = fuzz::Scratch();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(e.path(), ec);
    fuzz::WriteFile(dir / "prefs.json", fuzz::Text(data, size));
    engine::Prefs::Load();
    // A write and a fresh read keep what was loaded.
    const int n = engine::Prefs::GetInt("fuzz.int", 7);
    const std::string s = engine::Prefs::GetString("fuzz.string", "x");
    engine::Prefs::SetString("fuzz.written", s);
    engine::Prefs::Load();
    if (engine::Prefs::GetInt("fuzz.int", 7) != n || engine::Prefs::GetString("fuzz.written") != s)
        std::abort();
    return 0;
}
