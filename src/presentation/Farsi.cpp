#include "presentation/Farsi.h"

#include <utf8.h>

#include "presentation/FarsiBidi.h"

namespace harfriz {

namespace {

struct Letter {
    char16_t base;
    char16_t isolatedForm;    // first of the four consecutive presentation forms
    bool dualJoining;         // joins on both sides; otherwise only to the preceding letter
    bool isolatedSlotIsForm;  // the isolated slot shows the presentation form, not the base code
};

constexpr bool D = true, R = false, PF = true, BASE = false;

// The 41 letters the shaper knows. Unicode keeps each letter's isolated, final, initial
// and medial presentation forms in consecutive codes, so the isolated one is enough.
constexpr Letter kLetters[] = {
    {0x0626, 0xFE89, D, PF},   {0x0628, 0xFE8F, D, BASE}, {0x062A, 0xFE95, D, BASE},
    {0x062B, 0xFE99, D, BASE}, {0x062C, 0xFE9D, D, BASE}, {0x062D, 0xFEA1, D, BASE},
    {0x062E, 0xFEA5, D, BASE}, {0x0633, 0xFEB1, D, BASE}, {0x0634, 0xFEB5, D, BASE},
    {0x0635, 0xFEB9, D, BASE}, {0x0636, 0xFEBD, D, BASE}, {0x0637, 0xFEC1, D, BASE},
    {0x0638, 0xFEC5, D, BASE}, {0x0639, 0xFEC9, D, BASE}, {0x063A, 0xFECD, D, BASE},
    {0x0641, 0xFED1, D, BASE}, {0x0642, 0xFED5, D, BASE}, {0x0643, 0xFED9, D, PF},
    {0x0644, 0xFEDD, D, BASE}, {0x0645, 0xFEE1, D, BASE}, {0x0646, 0xFEE5, D, BASE},
    {0x0647, 0xFEE9, D, BASE}, {0x064A, 0xFEF1, D, PF},   {0x067E, 0xFB56, D, BASE},
    {0x0686, 0xFB7A, D, BASE}, {0x06A9, 0xFB8E, D, BASE}, {0x06AF, 0xFB92, D, BASE},
    {0x06CC, 0xFBFC, D, BASE}, {0x0622, 0xFE81, R, BASE}, {0x0623, 0xFE83, R, PF},
    {0x0624, 0xFE85, R, PF},   {0x0625, 0xFE87, R, PF},   {0x0627, 0xFE8D, R, BASE},
    {0x0629, 0xFE93, R, PF},   {0x062F, 0xFEA9, R, BASE}, {0x0630, 0xFEAB, R, BASE},
    {0x0631, 0xFEAD, R, BASE}, {0x0632, 0xFEAF, R, BASE}, {0x0648, 0xFEED, R, BASE},
    {0x0649, 0xFEEF, R, PF},   {0x0698, 0xFB8A, R, BASE},
};
static_assert(std::size(kLetters) == 41);

}  // namespace

template <class Entry>
void Farsi::Storage<Entry>::Add(int code, std::uint8_t entry) {
    auto& slot = index_[static_cast<std::size_t>(Slot(code))];
    if (slot == kNone) ++keyCount_;
    slot = entry;
}

template <class Entry>
std::vector<int> Farsi::Storage<Entry>::keys() const {
    static constexpr int kBlockStart[] = {0x0600, 0xFB00, 0xFE00};
    std::vector<int> out;
    out.reserve(keyCount_);
    for (int i = 0; i < 3 * kBlock; ++i)
        if (index_[static_cast<std::size_t>(i)] != kNone) out.push_back(kBlockStart[i / kBlock] + i % kBlock);
    return out;
}

template class Farsi::Storage<Farsi::Forms>;
template class Farsi::Storage<Farsi::Joins>;

const Farsi::Storage<Farsi::Forms>& Farsi::charStorage() {
    static const Storage<Forms> table = [] {
        Storage<Forms> t;
        for (std::uint8_t i = 0; i < std::size(kLetters); ++i) {
            const Letter& l = kLetters[i];
            char16_t iso = l.isolatedSlotIsForm ? l.isolatedForm : l.base;
            char16_t fin = static_cast<char16_t>(l.isolatedForm + 1);
            t.entries_[i] = l.dualJoining ? Forms{iso, fin, static_cast<char16_t>(l.isolatedForm + 2),
                                                  static_cast<char16_t>(l.isolatedForm + 3)}
                                          : Forms{iso, fin, iso, fin};
            t.Add(l.base, i);
            t.Add(l.isolatedForm, i);
        }
        return t;
    }();
    return table;
}

const Farsi::Storage<Farsi::Joins>& Farsi::boolStorage() {
    static const Storage<Joins> table = [] {
        Storage<Joins> t;
        for (std::uint8_t i = 0; i < std::size(kLetters); ++i) {
            t.entries_[i] = Joins{static_cast<std::uint8_t>(kLetters[i].dualJoining ? 1 : 0), 1};
            t.Add(kLetters[i].base, i);
            t.Add(kLetters[i].isolatedForm, i);
        }
        return t;
    }();
    return table;
}

bool Farsi::isFarsi(int ch) {
    // Presentation Forms-A is included so that already-shaped Persian letters (peh, tcheh,
    // jeh, keheh, gaf, farsi yeh) are treated as letters like the rest of their word.
    return (ch >= 0x0600 && ch <= 0x06FF) || (ch >= 0xFB50 && ch <= 0xFDFF) || (ch >= 0xFE70 && ch <= 0xFEFF);
}

namespace {

char16_t FormBetween(const Farsi::Storage<Farsi::Forms>& forms, const Farsi::Storage<Farsi::Joins>& joins,
                     int prev, int curr, int next) {
    const Farsi::Joins* p = joins.find(prev);
    const Farsi::Joins* n = joins.find(next);
    int a = p ? (*p)[0] : 0;
    int b = n ? 2 * (*n)[1] : 0;
    const Farsi::Forms* f = forms.find(curr);
    return f ? (*f)[static_cast<std::size_t>(a + b)] : static_cast<char16_t>(curr);
}

}  // namespace

char16_t Farsi::convertChar(int prev, int curr, int next) {
    return FormBetween(charStorage(), boolStorage(), prev, curr, next);
}

namespace {

// Combining marks (harakat, tanwin, the hamza above of "ـهٔ", superscript alef): they sit on
// their letter and are skipped when a letter looks for its neighbours, so "لطفاً" joins the
// feh to its alef.
bool IsTransparentMark(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

int Neighbour(const std::u32string& s, size_t i, int step) {
    for (auto j = static_cast<std::ptrdiff_t>(i) + step; j >= 0 && j < static_cast<std::ptrdiff_t>(s.size());
         j += step)
        if (!IsTransparentMark(s[static_cast<size_t>(j)])) return static_cast<int>(s[static_cast<size_t>(j)]);
    return 0;
}

bool IsLam(char32_t c) {
    return c == 0x0644 || c == 0xFEDD;
}

// The isolated form of the lam-alef ligature for an alef that follows lam, or 0; the final
// form is the next code.
char32_t LamAlefLigature(char32_t alef) {
    switch (alef) {
        case 0x0622:
        case 0xFE81:
            return 0xFEF5;
        case 0x0623:
        case 0xFE83:
            return 0xFEF7;
        case 0x0625:
        case 0xFE87:
            return 0xFEF9;
        case 0x0627:
        case 0xFE8D:
            return 0xFEFB;
        default:
            return 0;
    }
}

void Utf16To32(std::u16string_view in, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00);
        out.push_back(c);  // a lone surrogate stays as it was
    }
}

void Append32To16(const std::u32string& in, std::u16string& out) {
    for (char32_t c : in) {
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
}

}  // namespace

// Each letter takes its form from its neighbours in logical order (lam and a following alef
// become one ligature), then the line is put into visual order by the bidirectional
// algorithm.
void Farsi::faConvertLine(std::u16string_view line, std::u16string& out) {
    thread_local std::u32string logical, shown;
    Utf16To32(line, logical);
    shown.assign(logical.size(), 0);
    const auto& forms = charStorage();
    const auto& joins = boolStorage();
    for (size_t i = 0; i < logical.size(); ++i) {
        const char32_t c = logical[i];
        if (!isFarsi(static_cast<int>(c))) {
            shown[i] = c;
            continue;
        }
        const int prev = Neighbour(logical, i, -1);
        if (IsLam(c) && i + 1 < logical.size()) {
            if (char32_t ligature = LamAlefLigature(logical[i + 1])) {
                const Farsi::Joins* p = joins.find(prev);
                shown[i] = ligature + (p && (*p)[0] ? 1 : 0);
                shown[++i] = bidi::kSwallowed;
                continue;
            }
        }
        shown[i] = FormBetween(forms, joins, prev, static_cast<int>(c), Neighbour(logical, i, +1));
    }
    Append32To16(bidi::VisualOrder(logical, shown), out);
}

std::u16string Farsi::faConvertLine(std::u16string_view line) {
    std::u16string out;
    faConvertLine(line, out);
    return out;
}

namespace {

void ToFarsiInto(std::u16string_view text, std::u16string& out) {
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && text[end] != u'\n' && text[end] != u'\r') ++end;
        Farsi::faConvertLine(text.substr(start, end - start), out);
        std::size_t next = end;
        if (next < n) next += (text[next] == u'\r' && next + 1 < n && text[next + 1] == u'\n') ? 2 : 1;
        if (next < n) out.push_back(u'\n');
        start = next;
    }
}

}  // namespace

std::u16string Farsi::ToFarsi(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    ToFarsiInto(text, out);
    return out;
}

namespace {

// Never more UTF-16 units than UTF-8 bytes, so converting into a sized buffer is safe.
void Utf8To16(const std::string& in, std::u16string& out) {
    out.resize(in.size());
    char16_t* end = utf8::utf8to16(in.begin(), in.end(), out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

std::string Farsi::ToFarsi(const std::string& utf8) {
    if (utf8.empty()) return {};
    // Labels are set every frame in places; keep the working buffers between calls.
    thread_local std::u16string logical, visual;
    visual.clear();
    try {
        Utf8To16(utf8, logical);
    } catch (const utf8::exception&) {
        Utf8To16(utf8::replace_invalid(utf8), logical);  // show bad bytes as U+FFFD
    }
    ToFarsiInto(logical, visual);
    // At most three UTF-8 bytes per UTF-16 unit (a surrogate pair takes four for two).
    std::string out(visual.size() * 3, '\0');
    char* end = utf8::utf16to8(visual.begin(), visual.end(), out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

}  // namespace harfriz
