// The Persian shaper: any bytes (bad UTF-8 shows as U+FFFD) give text, never a crash.
// seeds: assets/levels/*.json assets/tunables.json
#include "presentation/Farsi.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    harfriz::Farsi::ToFarsi(fuzz::Text(data, size));
    return 0;
}
