#include "board/WordList.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/InputFile.h"

namespace harfriz {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr uint64_t kSeed0 = 0xa0761d6478bd642full;
constexpr uint64_t kSeed1 = 0xe7037ed1a0b428dbull;

inline uint64_t Mul(uint64_t a, uint64_t b) {
    const U128 r = static_cast<U128>(a) * b;
    return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}
inline uint64_t Read64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline uint64_t Read32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Multiply-fold hash over 16-byte blocks; short keys (most Persian words are 8-24 bytes)
// are covered by two overlapping reads, so a lookup costs a handful of multiplies.
uint64_t Hash(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    uint64_t seed = kSeed0 ^ (n * kSeed1);
    uint64_t a = 0, b = 0;
    if (n <= 16) {
        if (n >= 4) {
            const size_t q = (n >> 3) << 2;
            a = (Read32(p) << 32) | Read32(p + q);
            b = (Read32(p + n - 4) << 32) | Read32(p + n - 4 - q);
        } else if (n > 0) {
            a = (uint64_t{p[0]} << 16) | (uint64_t{p[n >> 1]} << 8) | p[n - 1];
        }
    } else {
        size_t i = n;
        while (i > 16) {
            seed = Mul(Read64(p) ^ kSeed1, Read64(p + 8) ^ seed);
            p += 16;
            i -= 16;
        }
        a = Read64(p + i - 16);
        b = Read64(p + i - 8);
    }
    return Mul(kSeed1 ^ n, Mul(a ^ kSeed1, b ^ seed));
}

// White space as the word list's format understands it (Unicode White_Space), so that "\r",
// tabs and no-break spaces around a word are dropped. ZWNJ (U+200C) is a letter joiner inside
// Persian words, not white space.
size_t LeadingSpace(const unsigned char* p, size_t n) {
    if (n == 0) return 0;
    const unsigned char c = p[0];
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c < 0xC2) return 0;
    if (c == 0xC2) return (n >= 2 && (p[1] == 0x85 || p[1] == 0xA0)) ? 2 : 0;
    if (n < 3) return 0;
    if (c == 0xE1) return (p[1] == 0x9A && p[2] == 0x80) ? 3 : 0;
    if (c == 0xE2) {
        if (p[1] == 0x80 && ((p[2] >= 0x80 && p[2] <= 0x8A) || p[2] == 0xA8 || p[2] == 0xA9 || p[2] == 0xAF))
            return 3;
        return (p[1] == 0x81 && p[2] == 0x9F) ? 3 : 0;
    }
    if (c == 0xE3) return (p[1] == 0x80 && p[2] == 0x80) ? 3 : 0;
    return 0;
}

size_t TrailingSpace(const unsigned char* p, size_t n) {
    if (n == 0) return 0;
    const unsigned char c = p[n - 1];
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c < 0x80 || c > 0xBF) return 0;
    if (n >= 2 && p[n - 2] == 0xC2) return (c == 0x85 || c == 0xA0) ? 2 : 0;
    if (n >= 3 && LeadingSpace(p + n - 3, 3) == 3) return 3;
    return 0;
}

// Eight bytes at a time: a plain byte loop over a 7 MB list costs more than the rest of the load.
size_t CountLineFeeds(std::string_view s) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size(), count = 0;
    for (; n >= 8; p += 8, n -= 8) {
        const uint64_t t = Read64(p) ^ (kOnes * '\n');
        // High bit set exactly in the bytes of t that are zero.
        const uint64_t zero = ~(((t & kLow7) + kLow7) | t | kLow7);
        // One bit per byte: a multiply sums them into the top byte (no popcount instruction
        // is assumed).
        count += static_cast<size_t>(((zero >> 7) * kOnes) >> 56);
    }
    for (; n > 0; ++p, --n) count += (*p == '\n');
    return count;
}

}  // namespace

void WordList::Clear() {
    text_ = std::string();
    slots_ = std::vector<uint32_t>();
    offsetBits_ = 32;
    count_ = 0;
}

size_t WordList::MemoryBytes() const {
    return text_.capacity() + slots_.capacity() * sizeof(uint32_t);
}

bool WordList::Matches(uint32_t entry, uint64_t hash, std::string_view word) const {
    const uint32_t tagBits = 32 - offsetBits_;
    if (tagBits > 0 && (entry >> offsetBits_) != static_cast<uint32_t>(hash >> (64 - tagBits))) return false;
    const uint32_t offMask = offsetBits_ == 32 ? ~0u : ((1u << offsetBits_) - 1);
    const size_t off = (entry & offMask) - 1;
    const size_t end = off + word.size();
    if (end > text_.size()) return false;
    if (end != text_.size() && text_[end] != '\n') return false;
    return std::memcmp(text_.data() + off, word.data(), word.size()) == 0;
}

void WordList::LoadText(std::string text) {
    // Entries store offset + 1 so that 0 can mean "empty"; the offset of the last piece can
    // equal the text size (an empty line after the final '\n').
    if (text.size() >= 0xFFFFFFFFull) throw std::length_error("word list larger than 4 GB");

    const size_t pieces = 1 + CountLineFeeds(text);
    text_ = std::move(text);
    offsetBits_ = static_cast<uint32_t>(std::bit_width(text_.size() + 1));
    const uint32_t tagBits = 32 - offsetBits_;
    const size_t capacity = std::bit_ceil(std::max<size_t>(16, pieces + pieces / 2 + 1));
    slots_.assign(capacity, 0);
    count_ = 0;
    const size_t mask = capacity - 1;

    // Table slots are random accesses into a table larger than the core's cache, so words are
    // hashed a few ahead of their insertion and their slots prefetched.
    struct Pending {
        size_t begin, size;
        uint64_t hash;
    };
    constexpr size_t kAhead = 8;
    Pending ring[kAhead];
    size_t queued = 0;
    auto insert = [&](const Pending& w) {
        const std::string_view word(text_.data() + w.begin, w.size);
        const uint32_t entry =
            static_cast<uint32_t>(w.begin + 1) |
            (tagBits ? static_cast<uint32_t>(w.hash >> (64 - tagBits)) << offsetBits_ : 0u);
        for (size_t i = w.hash & mask;; i = (i + 1) & mask) {
            if (slots_[i] == 0) {
                slots_[i] = entry;
                ++count_;
                return;
            }
            if (Matches(slots_[i], w.hash, word)) return;  // duplicate
        }
    };

    auto* buf = reinterpret_cast<unsigned char*>(text_.data());
    const size_t size = text_.size();
    size_t pos = 0;
    while (true) {
        const void* nlp = std::memchr(buf + pos, '\n', size - pos);
        const size_t pieceEnd =
            nlp ? static_cast<size_t>(static_cast<const unsigned char*>(nlp) - buf) : size;
        size_t b = pos, e = pieceEnd;
        for (size_t k; (k = LeadingSpace(buf + b, e - b)) != 0;) b += k;
        for (size_t k; (k = TrailingSpace(buf + b, e - b)) != 0;) e -= k;
        // Every stored word is followed by '\n' (or the end of the buffer), so its length can
        // be checked on lookup without storing it.
        if (e < pieceEnd) buf[e] = '\n';

        Pending w{b, e - b, Hash(std::string_view(text_.data() + b, e - b))};
        __builtin_prefetch(&slots_[w.hash & mask]);
        Pending& slot = ring[queued % kAhead];
        if (queued >= kAhead) insert(slot);
        slot = w;
        ++queued;

        if (!nlp) break;
        pos = pieceEnd + 1;
    }
    for (size_t i = queued > kAhead ? queued - kAhead : 0; i < queued; ++i) insert(ring[i % kAhead]);
}

bool WordList::LoadFile(const std::filesystem::path& path) {
    std::string problem;
    if (LoadFile(path, problem)) return true;
    engine::Log::Error("word list: " + problem);
    return false;
}

bool WordList::LoadFile(const std::filesystem::path& path, std::string& problem) {
    std::string data;
    try {
        data = engine::ReadInputFile(path, engine::kWordListLimit);
    } catch (const engine::InputFileError& e) {
        problem = e.what();
        return false;
    }
    if (data.size() >= 3 && std::memcmp(data.data(), "\xEF\xBB\xBF", 3) == 0) data.erase(0, 3);
    LoadText(std::move(data));
    return true;
}

bool WordList::IsExist(std::string_view text) const {
    // No word holds a line feed; refusing them also keeps a query from matching across the
    // '\n' that separates two stored words.
    if (slots_.empty() || text.find('\n') != std::string_view::npos) return false;
    const size_t mask = slots_.size() - 1;
    const uint64_t h = Hash(text);
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const uint32_t e = slots_[i];
        if (e == 0) return false;
        if (Matches(e, h, text)) return true;
    }
}

}  // namespace harfriz
