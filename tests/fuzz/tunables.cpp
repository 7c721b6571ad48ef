// The tunables reader: a bad text is refused with TunablesError, nothing else escapes.
// seeds: assets/tunables.json
#include "FuzzSupport.h"
#include "progress/ShareResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    try {
        harfriz::Tunables::Parse(fuzz::Text(data, size), "fuzz.json");
    } catch (const harfriz::TunablesError&) {
    }
    return 0;
}
