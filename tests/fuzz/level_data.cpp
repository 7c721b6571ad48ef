// The level data reader: any text gets a list of problems, never an exception or a crash.
// seeds: assets/levels/*.json
#include "FuzzSupport.h"
#include "progress/SessionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    harfriz::SessionData out;
    harfriz::SessionData::Check(fuzz::Text(data, size), "fuzz.json", harfriz::SessionData::kYeFrom,
                                harfriz::SessionData::kYeTo, &out);
    try {
        harfriz::SessionData::LoadText(fuzz::Text(data, size), "fuzz.json");
    } catch (const harfriz::LevelDataError&) {
    }
    return 0;
}
