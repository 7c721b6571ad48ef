#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace harfriz {

// The set of valid words behind WordDB.
//
// The word list is one word per line. Each line (split at '\n' only) is trimmed of leading
// and trailing white space, which also drops the '\r' of CRLF files; duplicates collapse and
// an empty line contributes the empty string. Lookups compare bytes exactly: no case folding,
// no Unicode normalisation, so Arabic ye (U+064A) and Persian ye (U+06CC) are different letters.
//
// Representation: the loaded text is kept as one buffer (trimmed in place, each word followed
// by '\n') and an open-addressing hash table of 32-bit entries holds each word's offset plus a
// few bits of its hash. A ~330,000-word list costs its own size plus about 2 MB and loads in
// one pass without a per-word allocation.
class WordList {
  public:
    // Replaces the current contents with the words of `text`. The buffer is kept.
    void LoadText(std::string text);
    // Replaces the current contents with the words of the file. A UTF-8 byte order mark at
    // the start of the file is an encoding marker and is skipped. Returns false and leaves
    // the current contents untouched when the file cannot be read.
    bool LoadFile(const std::filesystem::path& path);
    // The same without logging: on failure `problem` says why.
    bool LoadFile(const std::filesystem::path& path, std::string& problem);

    bool IsExist(std::string_view text) const;
    size_t Size() const { return count_; }
    void Clear();

    // Bytes held by the set: buffer capacity plus table capacity.
    size_t MemoryBytes() const;

  private:
    bool Matches(uint32_t entry, uint64_t hash, std::string_view word) const;

    std::string text_;
    std::vector<uint32_t> slots_;  // 0 = empty; else (offset + 1) | (tag << offsetBits_)
    uint32_t offsetBits_ = 32;
    size_t count_ = 0;
};

}  // namespace harfriz
