/*
 * Checks the conversions between values and the text kept in save files, using tables of inputs
 * and expected results. Formatting and parsing are tested apart and then together, since rounding
 * means that a value need not survive the trip exactly. Two kinds of error are kept distinct:
 * SaveFormatError for stored text that cannot be read, and std::invalid_argument for text that a
 * caller should not have passed in. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/SaveText.h"

using namespace harfriz;
using namespace harfriz::SaveText;

namespace {

TEST(SaveText, Base64) {
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"CoinCount", "Q29pbkNvdW50"},
                 {"FoundExtra.بادام", "Rm91bmRFeHRyYS7YqNin2K/Yp9mF"}};
    for (auto c : cases) {
        EXPECT_EQ(Encode(c.text), c.encoded) << c.text;
        EXPECT_EQ(Decode(c.encoded), c.text) << c.encoded;
    }
    EXPECT_EQ(Decode("MTUw\n"), "150");  // a hand-edited file's line break
    // Decoding is strict: padding must complete a group of four and end the text. "Z===" fails
    // because one digit carries six bits, less than a byte, and "Zg==Zg==" because data follows
    // the padding.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "=Zm9", "M"})
        EXPECT_THROW(Decode(bad), SaveFormatError) << bad;
    EXPECT_THROW(Decode("/w=="), SaveFormatError);  // the byte 0xFF is not UTF-8
    // The same byte as above, but supplied by the caller rather than found in a file, hence the
    // other exception type.
    EXPECT_THROW(Encode("\xff"), std::invalid_argument);
    // A slash would split the name into a path. The swap can be undone because "_" is not in the
    // standard Base64 alphabet.
    EXPECT_EQ(FileNameFor("Rm91bmRFeHRyYS7YqNin2K/Yp9mF"), "Rm91bmRFeHRyYS7YqNin2K_Yp9mF");
    EXPECT_EQ(EncodedKeyFor("Rm91bmRFeHRyYS7YqNin2K_Yp9mF"), "Rm91bmRFeHRyYS7YqNin2K/Yp9mF");
}

// Floats keep seven significant digits and doubles fifteen, without trailing zeros. The exponent
// form starts below 0.0001 and once the whole part needs more digits than that: 1234567 stays
// plain as a float while 12345678 becomes 1.234568E+07. The exponent has a sign and at least two
// digits.
TEST(SaveText, FloatAndDoubleForms) {
    struct FloatCase {
        float v;
        const char* text;
    } floats[] = {{12.5f, "12.5"},
                  {-1.0f, "-1"},
                  {1.0f / 3.0f, "0.3333333"},
                  {1e-5f, "1E-05"},
                  {123456789.0f, "1.234568E+08"},
                  {0.1f, "0.1"},
                  {0.0001f, "0.0001"},
                  {1234567.0f, "1234567"},
                  {12345678.0f, "1.234568E+07"},
                  {0.0f, "0"},
                  {100.0f, "100"},
                  {3.4028235e38f, "3.402823E+38"},
                  {1.401298e-45f, "1.401298E-45"},
                  {std::numeric_limits<float>::infinity(), "Infinity"},
                  {-std::numeric_limits<float>::infinity(), "-Infinity"}};
    for (auto c : floats) EXPECT_EQ(FormatFloat(c.v), c.text) << c.text;
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");

    struct DoubleCase {
        double v;
        const char* text;
    } doubles[] = {{0.1, "0.1"},
                   {1.0 / 3.0, "0.333333333333333"},
                   {12.5, "12.5"},
                   {1e-5, "1E-05"},
                   {1e15, "1E+15"},
                   {123456789012345.0, "123456789012345"},
                   {12345678.0, "12345678"},
                   {1.7976931348623157e308, "1.79769313486232E+308"}};
    // 12345678 stays plain here, unlike the same value as a float, because a double changes form
    // only at 1E+15.
    for (auto c : doubles) EXPECT_EQ(FormatDouble(c.v), c.text) << c.text;
}

TEST(SaveText, ParsesDecimalTexts) {
    struct Case {
        const char* text;
        double v;
    } good[] = {{"12.5", 12.5},
                {" -1 ", -1},
                {"+1e3", 1000},
                {"-.5", -0.5},
                {"1.", 1},
                {"1E-05", 1e-5},
                {"1.234568E+08", 1.234568e8},
                {"\t7\n", 7},
                {"1e-400", 0}};
    // Spaces around the number, a leading plus and a missing digit on one side of the point are
    // all accepted. A value too small to represent, such as 1e-400, becomes zero without an error.
    for (auto c : good) {
        EXPECT_EQ(ParseDouble(c.text), c.v) << c.text;
        EXPECT_EQ(ParseFloat(c.text), static_cast<float>(c.v)) << c.text;
    }
    // 1e-50 fits a double but lies below the smallest float, about 1.4e-45.
    EXPECT_EQ(ParseFloat("1e-50"), 0.0f);
    EXPECT_EQ(ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(ParseDouble("NaN")));
    // The whole text must be one decimal number: a valid start such as the 1e5 in "1e5x" is not
    // enough, and hexadecimal is refused.
    for (const char* bad : {"", " ", "abc", "1,5", "1e", "1e5x", "0x10", "--1", ".", "1 2", "e5"}) {
        EXPECT_THROW(ParseFloat(bad), SaveFormatError) << bad;
        EXPECT_THROW(ParseDouble(bad), SaveFormatError) << bad;
    }
    // Beyond the range: infinity of the sign, never an error.
    const float fInf = std::numeric_limits<float>::infinity();
    const double dInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ParseFloat("1e39"), fInf);
    EXPECT_EQ(ParseFloat(" -1e39"), -fInf);
    // Beyond the float range, about 3.4e38, but an ordinary double, so the limit depends on the
    // target type.
    EXPECT_EQ(ParseDouble("1e39"), 1e39);
    EXPECT_EQ(ParseDouble("1e400"), dInf);
    EXPECT_EQ(ParseDouble("-1e309"), -dInf);
}

TEST(SaveText, TheLargestValuesReadBackFromTheirText) {
    // Their digits are rounded up past the largest value; they read back as infinity
    // rather than as an error.
    for (double d : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        // Fifteen digits turn 1.7976931348623157E+308 into 1.79769313486232E+308, which is above
        // the largest double.
        EXPECT_NO_THROW(ParseDouble(FormatDouble(d))) << FormatDouble(d);
        // The value itself may have become infinite, so only its sign is compared.
        EXPECT_EQ(std::signbit(ParseDouble(FormatDouble(d))), std::signbit(d));
    }
    for (float f : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()})
        EXPECT_NO_THROW(ParseFloat(FormatFloat(f))) << FormatFloat(f);
}

TEST(SaveText, IntegersAndBooleans) {
    struct Case {
        const char* text;
        int v;
    } ints[] = {{"150", 150},
                {" -1 ", -1},
                {"+7", 7},
                {"007", 7},
                {"2147483647", 2147483647},
                {"-2147483648", -2147483647 - 1}};
    for (auto c : ints) EXPECT_EQ(ParseInt(c.text), c.v) << c.text;
    // One past either end of the int range is an error, unlike the float parsers, which go to
    // infinity.
    for (const char* bad :
         {"", "abc", "1.5", "12a", "2147483648", "-2147483649", "99999999999999999999", "+", "1 2"})
        EXPECT_THROW(ParseInt(bad), SaveFormatError) << bad;
    // Written as a subtraction because 2147483648 alone does not fit a 32-bit int, and the minus
    // sign is applied only after the literal has its type.
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");

    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
    struct BoolCase {
        const char* text;
        bool v;
    } bools[] = {{"true", true}, {"TRUE", true}, {"  True \r\n", true}, {"fAlSe", false}};
    for (auto c : bools) EXPECT_EQ(ParseBool(c.text), c.v) << c.text;
    // Only the two words count, whatever their case; numbers, shortened words and trailing
    // characters are refused.
    for (const char* bad : {"", "1", "yes", "tru", "true1"})
        EXPECT_THROW(ParseBool(bad), SaveFormatError) << bad;
}

}  // namespace
