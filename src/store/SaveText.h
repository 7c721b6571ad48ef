// The text forms of the save store: Base64 of keys and values, file names, and the typed
// values (integer, float, double, boolean) kept as text. Everything here is independent of
// the C locale: '.' is always the decimal point and numbers are never grouped.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace harfriz {

// A stored value that is not Base64 or not UTF-8, or a typed read whose text does not parse.
struct SaveFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace SaveText {

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks) of the bytes.
std::string EncodeBase64(std::string_view bytes);
// The reverse. White space (a hand-edited file's line break) is skipped; anything else that
// is not canonical Base64 throws SaveFormatError.
std::string DecodeBase64(std::string_view text);

// Encoded form of a UTF-8 text (throws std::invalid_argument when it is not UTF-8), and back
// (throws SaveFormatError when not Base64 or not UTF-8).
std::string Encode(std::string_view text);
std::string Decode(std::string_view encoded);

// "/" of the encoded key written as "_" so that the name is one path component, and back.
std::string FileNameFor(std::string encodedKey);
std::string EncodedKeyFor(std::string fileName);

// 150, -1.
std::string FormatInt(int v);
// Optional white space around, optional sign, decimal digits, within 32 bits.
int ParseInt(std::string_view text);

// General form with at most 7 (float) or 15 (double) significant digits and no trailing
// zeros; exponent form "1E-05", "1.234568E+08" when the decimal exponent is -5 or less or at
// least the digit count. Not-a-number and infinities as "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float v);
std::string FormatDouble(double v);
// Fixed or exponent form, optional sign and white space around; also the three names above
// in any case. Beyond the range reads as infinity of its sign (the text written for the
// largest value rounds past it); too small to represent reads as zero.
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);

// "True" / "False"; read back in any case with white space around.
std::string FormatBool(bool v);
bool ParseBool(std::string_view text);

}  // namespace SaveText
}  // namespace harfriz
