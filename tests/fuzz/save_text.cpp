// The save store's text forms: parsing any text throws only SaveFormatError, and every value
// written reads back (a double or float as the nearest value of its digits, an overflowing
// text as infinity).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <stdexcept>

#include "FuzzSupport.h"
#include "store/SaveText.h"

namespace T = harfriz::SaveText;

namespace {

template <class F>
void Refused(F f) {
    try {
        f();
    } catch (const harfriz::SaveFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    Refused([&] { T::ParseInt(text); });
    Refused([&] { T::ParseFloat(text); });
    Refused([&] { T::ParseDouble(text); });
    Refused([&] { T::ParseBool(text); });
    Refused([&] { T::DecodeBase64(text); });
    Refused([&] { T::Decode(text); });
    if (T::DecodeBase64(T::EncodeBase64(text)) != text) std::abort();
    if (T::EncodedKeyFor(T::FileNameFor(T::EncodeBase64(text))) != T::EncodeBase64(text)) std::abort();
    try {
        if (T::Decode(T::Encode(text)) != text) std::abort();
    } catch (const std::invalid_argument&) {  // not UTF-8
    }

    FuzzedDataProvider in(data, size);
    const double d = in.ConsumeFloatingPoint<double>();
    const float f = in.ConsumeFloatingPoint<float>();
    const int i = in.ConsumeIntegral<int>();
    if (T::ParseInt(T::FormatInt(i)) != i) std::abort();
    const double d2 = T::ParseDouble(T::FormatDouble(d));
    const float f2 = T::ParseFloat(T::FormatFloat(f));
    if (std::isnan(d) != std::isnan(d2) || std::isnan(f) != std::isnan(f2)) std::abort();
    // 15 and 7 significant digits: within a relative step of the last digit, or overflowed
    // to the infinity of the same sign.
    if (!std::isnan(d) && d2 != d && !(std::isinf(d2) && std::signbit(d2) == std::signbit(d)) &&
        std::fabs(d2 - d) > 1e-14 * std::fabs(d))
        std::abort();
    if (!std::isnan(f) && f2 != f && !(std::isinf(f2) && std::signbit(f2) == std::signbit(f)) &&
        std::fabs(f2 - f) > 1e-6f * std::fabs(f))
        std::abort();
    return 0;
}
