// dictbuild IN.dic OUT.txt
//
// Turns a hunspell/myspell word list into the game's dictionary asset: one word per line,
// UTF-8, no affix flags, no count line. The game looks words up byte for byte, so nothing
// is normalised here; the letters are kept exactly as the source spells them.

#include <utf8.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/platform/InputFile.h"

namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int Fail(const std::string& msg) {
    std::cerr << "dictbuild: " << msg << "\n";
    return 1;
}

int Run(int argc, char** argv) {
    if (argc != 3) return Fail("usage: dictbuild IN.dic OUT.txt");
    const std::filesystem::path in = argv[1];
    const std::filesystem::path out = argv[2];

    std::error_code ec;
    if (!std::filesystem::exists(in, ec))
        return Fail("input word list '" + in.string() +
                    "' not found (on Debian it comes with the package myspell-fa)");
    std::string text;
    try {
        text = engine::ReadInputFile(in, engine::kWordListLimit);
    } catch (const engine::InputFileError& e) {
        return Fail(std::string("input word list ") + e.what());
    }

    std::vector<std::string_view> words;
    std::unordered_set<std::string_view> seen;
    size_t invalid = 0, duplicates = 0, lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string_view line(text.data() + pos, nl - pos);
        pos = nl + 1;
        ++lineNo;

        line = TrimAscii(line);
        // First line of a .dic is the (approximate) entry count, not a word.
        if (lineNo == 1 && AllDigits(line)) continue;
        // "word/FLAGS": the flags name affix rules, they are not part of the word.
        if (size_t slash = line.find('/'); slash != std::string_view::npos)
            line = TrimAscii(line.substr(0, slash));
        if (line.empty()) continue;
        if (!utf8::is_valid(line.begin(), line.end())) {
            ++invalid;
            continue;
        }
        if (!seen.insert(line).second) {
            ++duplicates;
            continue;
        }
        words.push_back(line);
    }

    // Write next to the target and rename, so an interrupted build never leaves half a list.
    const std::filesystem::path outDir = out.parent_path().empty() ? "." : out.parent_path();
    std::filesystem::create_directories(outDir, ec);
    if (ec || !std::filesystem::is_directory(outDir, ec))
        return Fail("cannot create the folder '" + outDir.string() + "'" + (ec ? ": " + ec.message() : ""));
    const std::filesystem::path tmp = out.string() + ".tmp";
    {
        std::ofstream dst(tmp, std::ios::binary | std::ios::trunc);
        if (!dst) return Fail("cannot write '" + tmp.string() + "'");
        for (std::string_view w : words) {
            dst.write(w.data(), static_cast<std::streamsize>(w.size()));
            dst.put('\n');
        }
        dst.flush();
        if (!dst) {
            dst.close();
            std::filesystem::remove(tmp, ec);
            return Fail("write error on '" + tmp.string() + "'");
        }
    }
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return Fail("cannot move the word list into place at '" + out.string() + "'");
    }

    std::cout << "dictbuild: " << words.size() << " words written to " << out.string();
    if (duplicates) std::cout << ", " << duplicates << " duplicates dropped";
    std::cout << "\n";
    if (invalid) std::cerr << "dictbuild: warning: " << invalid << " lines skipped (invalid UTF-8)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "dictbuild: " << e.what() << "\n";
        return 1;
    }
}
