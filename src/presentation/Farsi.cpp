#include "presentation/Farsi.h"

#include <utf8.h>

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

// Reading the line left to right, each Persian unit lands at the mirrored position and
// each run of other units is copied, in its own order, to the mirrored place of the run.
// That is the whole "collect, reverse the pending run, reverse the output" procedure done
// in one pass straight into the output.
void Farsi::faConvertLine(std::u16string_view line, std::u16string& out) {
    const std::size_t n = line.size();
    const std::size_t base = out.size();
    out.resize(base + n);
    char16_t* dst = out.data() + base;
    const auto& forms = charStorage();
    const auto& joins = boolStorage();
    std::size_t i = 0;
    while (i < n) {
        if (isFarsi(line[i])) {
            int prev = i > 0 ? line[i - 1] : 0;
            int next = i + 1 < n ? line[i + 1] : 0;
            dst[n - 1 - i] = FormBetween(forms, joins, prev, line[i], next);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < n && !isFarsi(line[end])) ++end;
        // Run line[i, end) goes to dst[n - end, n - i).
        std::copy(line.begin() + static_cast<std::ptrdiff_t>(i),
                  line.begin() + static_cast<std::ptrdiff_t>(end), dst + (n - end));
        i = end;
    }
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
