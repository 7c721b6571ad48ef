/*
 * Converts keys and values to and from the text kept in the save store. Text passes a UTF-8 check
 * before it is encoded as Base64 and again after it is decoded, while numbers and booleans have
 * format and parse pairs built on shared helpers for trimming, comparison and error quoting. Float
 * and double share one formatting template and one parsing template. Nothing here keeps state, and
 * text that does not parse ends in an exception rather than a default value.
 */
#include "store/SaveText.h"

#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/platform/Hash.h"

namespace harfriz::SaveText {
namespace {

// .NET-style white space for number and boolean texts: tab, line feed, vertical tab, form feed,
// carriage return and space.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Narrows the view without copying, so the result is valid only as long as the caller's text. Text
// that is all white space comes back empty, which the parsers then reject.
std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Quotes stored text for an error message, cut to 40 bytes so that a large value does not flood
// it. The dots appear only when something was cut: 40 bytes are shown whole, 41 are not.
std::string Quoted(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string t(text.substr(0, kMax));
    return "\"" + t + (text.size() > kMax ? "...\"" : "\"");
}

// Folds only A-Z, so the result does not depend on the locale. The sizes are compared first
// because std::equal takes its length from `a` alone and would otherwise read past a shorter `b`.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// Lays out the digits of a value rounded to `precision` significant digits.
template <typename T>
std::string FormatGeneral(T v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Zero is answered here, keeping its sign, so the code below can rely on a non-zero leading
    // digit.
    if (v == 0) return std::signbit(v) ? "-0" : "0";

    // Correctly rounded scientific form: "-d.dddddde+XX".
    char buf[64];
    // The precision counts digits after the point, hence one less than the significant digits.
    // Rounding happens here, before the exponent is read, so a carry is already included:
    // 9999999.6 at 7 digits arrives as 1.000000e+07 and takes the exponent form.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    // from_chars accepts a minus sign but not a plus, so "+08" must lose its sign first.
    if (expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent <= -5 || exponent >= precision) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        std::string mag = std::to_string(exponent < 0 ? -exponent : exponent);
        // The exponent has at least two digits, so 5 is written "05", while a three-digit one such
        // as 300 stays as it is.
        if (mag.size() < 2) mag = "0" + mag;
        out += mag;
    } else if (exponent < 0) {
        // Exponents -4 to -1 land here. For 0.00015 the digits are "15" and the exponent is -4, so
        // three zeros go in between, giving "0.00015".
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        // Zeros stripped from the digits are put back when they stand before the point: 150 has
        // digits "15" and exponent 2, so it needs three integer digits and gets one zero.
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

// Fixed or exponent decimal text: [sign] (digits [. digits] | . digits) [(e|E) [sign] digits].
template <typename T>
T ParseDecimal(std::string_view original, const char* typeName) {
    std::string_view s = TrimWhite(original);
    auto fail = [&](const char* why) -> SaveFormatError {
        return SaveFormatError(std::string("not a ") + typeName + " (" + why + "): " + Quoted(original));
    };
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (EqualsNoCase(s, "infinity") || EqualsNoCase(s, "inf"))
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (EqualsNoCase(s, "nan")) return std::numeric_limits<T>::quiet_NaN();

    // Check the grammar ourselves: from_chars also takes forms the store never writes.
    size_t i = 0, intDigits = 0, fracDigits = 0;
    // For "250" this ends at 2, for "0.003" at -3; adding the written exponent gives the decimal
    // exponent of the whole number.
    long firstNonZero = 0;  // decimal position of the leading digit, to tell overflow from underflow
    bool seenNonZero = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (!seenNonZero && s[i] != '0') {
            seenNonZero = true;
            firstNonZero = 0;
        } else if (seenNonZero) {
            ++firstNonZero;
        }
        ++i, ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++fracDigits;
            if (!seenNonZero && s[i] != '0') {
                seenNonZero = true;
                firstNonZero = -static_cast<long>(fracDigits);
            }
            ++i;
        }
    }
    if (intDigits + fracDigits == 0) throw fail("no digits");
    long exp10 = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        size_t expStart = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // The cap keeps a long run of exponent digits from overflowing `exp10`, and is still
            // far beyond the range of a double.
            exp10 = std::min(exp10 * 10 + (s[i] - '0'), 100000L);
            ++i;
        }
        if (i == expStart) throw fail("no exponent digits");
        if (expNegative) exp10 = -exp10;
    }
    if (i != s.size()) throw fail("unexpected character");

    T value{};
    // The sign was removed above, so this reads a magnitude, and the last line applies the sign,
    // also to zero and infinity.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the largest value reads as infinity (FLT_MAX and DBL_MAX are written with
        // their digits rounded up, so the text of the largest value overflows); below the
        // smallest as zero, as the platform does.
        value = firstNonZero + exp10 >= 0 ? std::numeric_limits<T>::infinity() : T{0};
    } else if (ec != std::errc() || ptr != s.data() + s.size()) {
        throw fail("unreadable");
    }
    return negative ? -value : value;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    return engine::Base64Encode(bytes);
}

// White space goes first because the length check counts characters, and a line break would upset
// the multiple of 4. Errors quote the text as it was given, not the stripped copy.
std::string DecodeBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsWhite(c)) clean += c;
    switch (engine::CheckBase64(clean)) {
        case engine::Base64Fault::Length:
            throw SaveFormatError("not Base64 (length is not a multiple of 4): " + Quoted(text));
        case engine::Base64Fault::Character:
            throw SaveFormatError("not Base64 (bad character): " + Quoted(text));
        case engine::Base64Fault::None:
            break;
    }
    std::optional<std::string> bytes = engine::Base64Decode(clean);
    if (!bytes) throw SaveFormatError("not Base64: " + Quoted(text));
    // The move is explicit because the value sits inside an optional, which return would not move
    // from by itself.
    return std::move(*bytes);
}

std::string Encode(std::string_view text) {
    if (!utf8::is_valid(text.begin(), text.end()))
        throw std::invalid_argument("save store text is not UTF-8");
    return EncodeBase64(text);
}

std::string Decode(std::string_view encoded) {
    std::string bytes = DecodeBase64(encoded);
    if (!utf8::is_valid(bytes.begin(), bytes.end()))
        throw SaveFormatError("stored text is not UTF-8: " + Quoted(encoded));
    return bytes;
}

// The swap can be undone because '_' is not in the standard Base64 alphabet: an encoded key never
// holds one of its own. A name in another alphabet would not survive the round trip.
std::string FileNameFor(std::string encodedKey) {
    std::replace(encodedKey.begin(), encodedKey.end(), '/', '_');
    return encodedKey;
}

std::string EncodedKeyFor(std::string fileName) {
    std::replace(fileName.begin(), fileName.end(), '_', '/');
    return fileName;
}

std::string FormatInt(int v) {
    return std::to_string(v);
}

// Accumulates the magnitude in 64 bits and applies the sign last, since the negative range reaches
// one further than the positive.
int ParseInt(std::string_view text) {
    std::string_view s = TrimWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw SaveFormatError("not an integer: " + Quoted(text));
    std::int64_t v = 0;
    for (char c : s) {
        v = v * 10 + (c - '0');
        // Checked after each digit, so `v` is at most 2^31 before the next multiplication and
        // cannot overflow 64 bits. 2147483648 itself must pass here, because with a minus sign it
        // is the smallest int.
        if (v > std::int64_t{1} << 31)
            throw SaveFormatError("integer out of the 32-bit range: " + Quoted(text));
    }
    if (negative) v = -v;
    // Catches the one magnitude the loop lets through without a minus sign, 2147483648.
    if (v > std::numeric_limits<int>::max())
        throw SaveFormatError("integer out of the 32-bit range: " + Quoted(text));
    return static_cast<int>(v);
}

std::string FormatFloat(float v) {
    return FormatGeneral(v, 7);
}
std::string FormatDouble(double v) {
    return FormatGeneral(v, 15);
}
float ParseFloat(std::string_view text) {
    return ParseDecimal<float>(text, "float");
}
double ParseDouble(std::string_view text) {
    return ParseDecimal<double>(text, "double");
}

std::string FormatBool(bool v) {
    return v ? "True" : "False";
}

bool ParseBool(std::string_view text) {
    std::string_view s = TrimWhite(text);
    if (EqualsNoCase(s, "true")) return true;
    if (EqualsNoCase(s, "false")) return false;
    throw SaveFormatError("not a boolean: " + Quoted(text));
}

}  // namespace harfriz::SaveText
