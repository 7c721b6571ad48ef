// Persian shaping for the engine's text widgets, which draw code points left to right
// without joining letters: each Persian letter becomes its contextual presentation form
// (lam and alef become the lam-alef ligature) and every line is put into visual order by
// the Unicode Bidirectional Algorithm (FarsiBidi): a line with a Persian letter reads right
// to left, neutral punctuation and spaces take the direction around them, runs of digits
// and Latin words keep their own order, brackets and guillemets are mirrored.
//
// Every Persian text the game shows goes through ToFarsi (directly or via a label that
// keeps the logical text and shows ToFarsi of it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace harfriz {

class Farsi {
  public:
    // Presentation forms of one letter: isolated, final, initial, medial.
    using Forms = std::array<char16_t, 4>;
    // [joins to the following letter, joins to the preceding letter], 1 = yes.
    using Joins = std::array<std::uint8_t, 2>;

    // Read-only letter table keyed by character code. Both the base code of a letter and
    // its isolated presentation form are keys, with the same entry.
    template <class Entry>
    class Storage {
      public:
        const Entry* find(int code) const {
            int slot = Slot(code);
            return slot >= 0 && index_[static_cast<std::size_t>(slot)] != kNone
                       ? &entries_[index_[static_cast<std::size_t>(slot)]]
                       : nullptr;
        }
        bool contains(int code) const { return find(code) != nullptr; }
        std::size_t size() const { return keyCount_; }
        std::vector<int> keys() const;  // ascending

      private:
        friend class Farsi;
        static constexpr std::uint8_t kNone = 0xff;
        static constexpr int kBlock = 256;
        // The keys live in three 256-code blocks: Arabic, Presentation Forms-A and -B.
        static int Slot(int code) {
            if (code >= 0x0600 && code < 0x0700) return code - 0x0600;
            if (code >= 0xFB00 && code < 0xFC00) return kBlock + code - 0xFB00;
            if (code >= 0xFE00 && code < 0xFF00) return 2 * kBlock + code - 0xFE00;
            return -1;
        }
        void Add(int code, std::uint8_t entry);

        std::array<Entry, 41> entries_{};
        std::array<std::uint8_t, 3 * kBlock> index_ = MakeEmptyIndex();
        std::size_t keyCount_ = 0;

        static constexpr std::array<std::uint8_t, 3 * kBlock> MakeEmptyIndex() {
            std::array<std::uint8_t, 3 * kBlock> a{};
            for (auto& v : a) v = kNone;
            return a;
        }
    };

    // The two tables, built once on first use and only read afterwards.
    static const Storage<Forms>& charStorage();
    static const Storage<Joins>& boolStorage();

    // The displayable text: lines split at "\n", "\r\n" or "\r" (a break at the very end
    // adds no empty line), each converted with faConvertLine, joined with "\n".
    // Invalid UTF-8 is shown as U+FFFD rather than failing the label.
    static std::string ToFarsi(const std::string& utf8);
    static std::u16string ToFarsi(const std::u16string& text);

    // One line, in UTF-16 units, shaped and in visual order. A letter's form comes from its
    // unconverted neighbours (combining marks skipped); lam before alef, alef madda, or alef
    // with hamza above or below gives the ligature, isolated or final.
    static std::u16string faConvertLine(std::u16string_view line);
    // The same, appended to `out` (no allocation once `out` has the capacity).
    static void faConvertLine(std::u16string_view line, std::u16string& out);

    // The form of `curr` between its unconverted neighbours `prev` and `next` (0 = none);
    // `curr` itself when it has no table entry.
    static char16_t convertChar(int prev, int curr, int next);

    // Arabic script: U+0600..U+06FF, U+FB50..U+FDFF and U+FE70..U+FEFF.
    static bool isFarsi(int ch);
};

}  // namespace harfriz
