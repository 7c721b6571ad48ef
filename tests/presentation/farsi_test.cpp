/*
 * Checks the conversion of Persian and Arabic text from the order it is typed in to the order it
 * is drawn in, with joined letter shapes. The tables give a letter's shapes and joining,
 * convertChar picks a shape from the neighbours, faConvertLine turns a whole line, and ToFarsi
 * splits text into lines and accepts UTF-16 or UTF-8. The tests follow the same path from the
 * tables upwards, so a broken table entry tends to show first in the earlier tests.
 */
#include "presentation/Farsi.h"

#include <gtest/gtest.h>
#include <utf8.h>

using harfriz::Farsi;

namespace {

// seen lam alef meem, and its shaped visual form: meem isolated (alef does not join forward),
// lam-alef final, seen initial
const std::u16string kSalam = u"\u0633\u0644\u0627\u0645";
const std::u16string kSalamShaped = u"\u0645\uFEFC\uFEB3";

// Prints code units as hex, because shaped text in a failure message is hard to tell apart by eye.
// A unit takes four digits, a space and the terminator, 6 of the 8 bytes.
std::string Hex(const std::u16string& s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

}  // namespace

// Each letter is stored under its base code and under its isolated form, so 41 letters make 82
// keys, and text that is already in isolated forms can be converted too.
TEST(Farsi, TablesHoldTheFortyOneLettersUnderBothKeys) {
    // base code, isolated presentation form, dual-joining, isolated slot shows the form
    struct Row {
        char16_t base, iso;
        bool dual, pf;
    } letters[] = {
        {0x0626, 0xFE89, 1, 1}, {0x0628, 0xFE8F, 1, 0}, {0x062A, 0xFE95, 1, 0}, {0x062B, 0xFE99, 1, 0},
        {0x062C, 0xFE9D, 1, 0}, {0x062D, 0xFEA1, 1, 0}, {0x062E, 0xFEA5, 1, 0}, {0x0633, 0xFEB1, 1, 0},
        {0x0634, 0xFEB5, 1, 0}, {0x0635, 0xFEB9, 1, 0}, {0x0636, 0xFEBD, 1, 0}, {0x0637, 0xFEC1, 1, 0},
        {0x0638, 0xFEC5, 1, 0}, {0x0639, 0xFEC9, 1, 0}, {0x063A, 0xFECD, 1, 0}, {0x0641, 0xFED1, 1, 0},
        {0x0642, 0xFED5, 1, 0}, {0x0643, 0xFED9, 1, 1}, {0x0644, 0xFEDD, 1, 0}, {0x0645, 0xFEE1, 1, 0},
        {0x0646, 0xFEE5, 1, 0}, {0x0647, 0xFEE9, 1, 0}, {0x064A, 0xFEF1, 1, 1}, {0x067E, 0xFB56, 1, 0},
        {0x0686, 0xFB7A, 1, 0}, {0x06A9, 0xFB8E, 1, 0}, {0x06AF, 0xFB92, 1, 0}, {0x06CC, 0xFBFC, 1, 0},
        {0x0622, 0xFE81, 0, 0}, {0x0623, 0xFE83, 0, 1}, {0x0624, 0xFE85, 0, 1}, {0x0625, 0xFE87, 0, 1},
        {0x0627, 0xFE8D, 0, 0}, {0x0629, 0xFE93, 0, 1}, {0x062F, 0xFEA9, 0, 0}, {0x0630, 0xFEAB, 0, 0},
        {0x0631, 0xFEAD, 0, 0}, {0x0632, 0xFEAF, 0, 0}, {0x0648, 0xFEED, 0, 0}, {0x0649, 0xFEEF, 0, 1},
        {0x0698, 0xFB8A, 0, 0},
    };
    const auto& forms = Farsi::charStorage();
    const auto& joins = Farsi::boolStorage();
    EXPECT_EQ(forms.size(), 82u);
    EXPECT_EQ(joins.size(), 82u);
    // Both tables have the same keys, so a letter found in one can be looked up in the other.
    EXPECT_EQ(forms.keys(), joins.keys());
    for (const Row& l : letters) {
        // The slots are isolated, final, initial and medial, and the last three follow the
        // isolated code point in Unicode. Beh (0628, isolated FE8F) gives 0628, FE90, FE91, FE92.
        // A letter that does not join forward repeats its first two slots: alef gives 0627, FE8E,
        // 0627, FE8E.
        char16_t iso = l.pf ? l.iso : l.base, fin = l.iso + 1;
        Farsi::Forms want = l.dual ? Farsi::Forms{iso, fin, char16_t(l.iso + 2), char16_t(l.iso + 3)}
                                   : Farsi::Forms{iso, fin, iso, fin};
        // The first flag says whether the letter joins the one after it, the second whether it
        // joins the one before. All the listed letters do the latter.
        Farsi::Joins wantJoins{std::uint8_t(l.dual ? 1 : 0), 1};
        for (char16_t key : {l.base, l.iso}) {
            ASSERT_TRUE(forms.contains(key)) << std::hex << int(key);
            EXPECT_EQ(*forms.find(key), want) << std::hex << int(key);
            EXPECT_EQ(*joins.find(key), wantJoins) << std::hex << int(key);
        }
    }
    // Final forms such as FE90 are not keys, nor are hamza, tatweel and digits. The lookup takes
    // an int, so values outside 16 bits must also come back as not found.
    for (int notKey : {0, 0x20, 0x0621, 0x0640, 0x06F1, 0xFE90, 0xFB57, 0xFFFF, 0x10000, -1})
        EXPECT_FALSE(forms.contains(notKey)) << std::hex << notKey;
}

// A letter joins backwards if the previous one joins forward, and forwards if it can do so itself
// and the next one has an entry. Neither gives the isolated slot, both the medial one. Neighbours
// are passed as typed, in reading order and unshaped, with 0 for none: passing an already shaped
// final form breaks the join, as the FE90 row shows.
TEST(Farsi, ConvertCharPicksTheFormFromItsRawNeighbours) {
    struct Case {
        int prev, curr, next;
        char16_t out;
    } cases[] = {
        {0, 0x0628, 0, 0x0628},            // beh alone: base code
        {0x0628, 0x0628, 0, 0xFE90},       // final
        {0, 0x0628, 0x0628, 0xFE91},       // initial
        {0x0628, 0x0628, 0x0628, 0xFE92},  // medial
        {0x0627, 0x0628, 0, 0x0628},       // alef does not join forward
        {0, 0x0627, 0x0628, 0x0627},       // alef cannot join forward: isolated even before beh
        {0x0628, 0x0627, 0x0628, 0xFE8E},  // alef after beh: final
        {0, 0x064A, 0, 0xFEF1},            // a "pf" letter shows its isolated form
        {0x0628, 0x0649, 0x0628, 0xFEF0},  // alef maksura only joins backwards
        {0xFE90, 0x0628, 0xFE92, 0x0628},  // final/medial forms are not keys: no joining
        {0x0640, 0x0628, 0x0020, 0x0628},  // tatweel and space do not join
        {0x0628, 'a', 0x0628, u'a'},       // no entry: unchanged
        {0, 0xFE8F, 0x0628, 0xFE91},       // isolated form as input behaves like the base
    };
    for (auto c : cases)
        EXPECT_EQ(Farsi::convertChar(c.prev, c.curr, c.next), c.out)
            << std::hex << c.prev << " " << c.curr << " " << c.next;
}

// The values sit on both sides of the block edges: 0600 to 06FF, FB50 to FDFF and FE70 to FEFF.
// Persian digits count as Farsi, while the zero-width non-joiner (200C) does not, although it
// occurs inside Persian words.
TEST(Farsi, IsFarsiCoversTheArabicScriptBlocks) {
    for (int ch : {0x0600, 0x0633, 0x06F5, 0x06FF, 0xFB50, 0xFB8E, 0xFDFF, 0xFE70, 0xFEFF})
        EXPECT_TRUE(Farsi::isFarsi(ch)) << std::hex << ch;
    for (int ch : {0, int('a'), int('1'), int(' '), 0x05FF, 0x0700, 0x200C, 0xFB4F, 0xFE00, 0xFE6F, 0xFF00})
        EXPECT_FALSE(Farsi::isFarsi(ch)) << std::hex << ch;
}

// A line with Farsi in it is laid out from right to left, while Latin words and numbers keep their
// inner order: "ab", a Persian word, "cd" comes out with "cd" first. CRLF, CR and LF each count as
// one break and come out as LF. A break at the very end is dropped, so a lone break gives an empty
// string.
TEST(Farsi, ToFarsiShapesAndReordersLines) {
    struct Case {
        const char* what;
        // Input is in reading order, output in drawing order. Brackets are moved and mirrored, so
        // a quoted word still begins with the same guillemet: the opening one goes to the far end
        // and turns into the closing one there.
        std::u16string in, out;
    } cases[] = {
        {"word with lam-alef", kSalam, kSalamShaped},
        {"lam-alef inside a word, final after a joining letter", u"\u06AF\u06CC\u0644\u0627\u0633",
         u"\u0633\uFEFC\uFBFF\uFB94"},
        {"lam-alef isolated, with madda", u"\u0644\u0622", u"\uFEF5"},
        {"lam-alef with hamza above after a non-joining alef", u"\u0627\u0644\u0623", u"\uFEF7\u0627"},
        {"lam-alef with hamza below, final", u"\u0641\u0644\u0625", u"\uFEFA\uFED3"},
        {"period stays with the sentence it ends; the mark skipped for joining",
         u"\u0646\u0634\u062F. \u0644\u0637\u0641\u064B\u0627",
         u"\uFE8E\uFED4\u064B\uFEC4\uFEDF .\uFEAA\uFEB8\uFEE7"},
        {"exclamation after its word", u"\u0633\u0644\u0627\u0645! \u062E\u0648\u0634",
         u"\u0634\uFEEE\uFEA7 !" + kSalamShaped},
        {"brackets mirrored, final period left", u"(\u067E\u0648\u0634\u0647).",
         u".(\uFEEA\uFEB7\uFEEE\uFB58)"},
        {"guillemets mirrored", u"\u00AB" + kSalam + u"\u00BB", u"\u00AB" + kSalamShaped + u"\u00BB"},
        {"Latin digits keep their order and their space", u"\u0641\u0635\u0644 3", u"3 \uFEDE\uFEBC\uFED3"},
        {"a Persian clock reads in its order", u"\u06F1\u06F2:\u06F2\u06F0", u"\u06F1\u06F2:\u06F2\u06F0"},
        {"a clock after a word", u"\u0628 \u06F3:\u06F0\u06F5", u"\u06F3:\u06F0\u06F5 \u0628"},
        {"dot between a name and its number", u"\u0645\u06CC\u0647\u0645\u0627\u0646.123",
         u"123.\u0646\uFE8E\uFEE4\uFEEC\uFBFF\uFEE3"},
        {"a Latin word inside a Persian line", u"\u0628\u0627\u0632\u06CC Harfriz \u0627\u0633\u062A",
         u"\uFE96\uFEB3\u0627 Harfriz \u06CC\u0632\uFE8E\uFE91"},
        {"Latin with its digits after a Persian word", kSalam + u" abc 12", u"abc 12 " + kSalamShaped},
        {"Latin runs on both sides", u"ab " + kSalam + u" cd", u"cd " + kSalamShaped + u" ab"},
        {"zero-width non-joiner breaks the join and stays", u"\u0645\u06CC\u200C\u0634\u0648\u062F",
         u"\u062F\uFEEE\uFEB7\u200C\uFBFD\uFEE3"},
        {"alef maksura only joins backwards", u"\u0628\u0649\u0628", u"\u0628\uFEF0\uFE91"},
        {"Persian digits alone", u"\u06F1\u06F2\u06F3", u"\u06F1\u06F2\u06F3"},
        {"Arabic-Indic digits alone", u"\u0661\u0662", u"\u0661\u0662"},
        {"tatweel breaks the joining", u"\u0628\u0640\u0628", u"\u0628\u0640\u0628"},
        {"isolated forms convert like base letters", u"\uFEB1\uFEDD\uFE8D\uFEE1", kSalamShaped},
        {"keheh and farsi yeh in isolated forms", u"\uFB8E\uFE8D\uFBFC", u"\u06CC\uFE8E\uFB90"},
        {"keheh and farsi yeh as base letters", u"\u06A9\u0627\u06CC", u"\u06CC\uFE8E\uFB90"},
        {"an English line stays as written", u"Are you sure? (yes)", u"Are you sure? (yes)"},
        {"CRLF lines", kSalam + u"\r\nabc", kSalamShaped + u"\nabc"},
        {"CR and LF lines, empty line kept", kSalam + u"\r\n\rx\ny", kSalamShaped + u"\n\nx\ny"},
        {"break at the very end adds no line", kSalam + u"\r\n", kSalamShaped},
        {"single break", u"\n", u""},
        {"leading break", u"\nab", u"\nab"},
        {"empty", u"", u""},
        {"non-BMP stays a pair", u"\u0628 \U0001F600", u"\U0001F600 \u0628"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Farsi::ToFarsi(c.in)), Hex(c.out)) << c.what;
        // The same cases go through the UTF-8 overload. The emoji row matters here: reversing
        // single 16-bit units would swap the halves of its surrogate pair and leave invalid text.
        std::string in8 = utf8::utf16to8(c.in), out8 = utf8::utf16to8(c.out);
        EXPECT_EQ(Farsi::ToFarsi(in8), out8) << c.what << " (UTF-8)";
    }
    // A line converts on its own the same way.
    EXPECT_EQ(Farsi::faConvertLine(kSalam + u" abc 12"), u"abc 12 " + kSalamShaped);
    // The overload with an output argument appends and does not clear, so the "x" must still be in
    // front.
    std::u16string appended = u"x";
    Farsi::faConvertLine(kSalam, appended);
    EXPECT_EQ(appended, u"x" + kSalamShaped);
}

TEST(Farsi, InvalidUtf8IsShownAsReplacementCharacter) {
    // The byte FF cannot occur in UTF-8. It becomes U+FFFD at the start of a Persian line, and the
    // reordering then puts it at the end.
    std::string bad = "\xff" + utf8::utf16to8(kSalam);
    EXPECT_EQ(Farsi::ToFarsi(bad), utf8::utf16to8(kSalamShaped + u"\uFFFD"));
    // The two bytes left of a three-byte sequence become one replacement character, not two. The
    // line has no Farsi, so its order stays.
    EXPECT_EQ(Farsi::ToFarsi(std::string("ab\xe2\x82")), "ab\xEF\xBF\xBD");  // truncated sequence
}
