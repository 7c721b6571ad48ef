// sfxgen OUTDIR
//
// Synthesises the game's sound effects and music loops as 16-bit PCM WAV files named after
// the clips (OUTDIR/<name>.wav) and writes OUTDIR/sounds.txt, one "name<TAB>kind<TAB>seconds"
// line per clip (kind is "fx" or "music").

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <system_error>

#include "Sounds.h"

namespace {

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sfxgen OUTDIR\n";
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && !std::filesystem::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        std::cerr << "sfxgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }

    const auto begin = std::chrono::steady_clock::now();
    std::vector<sfx::Sound> all = sfx::Effects();
    for (auto& m : sfx::MusicLoops()) all.push_back(std::move(m));

    // Clips are independent, so they render in parallel; the music loops take most of the time.
    std::vector<std::future<sfx::Buffer>> rendered;
    for (const sfx::Sound& s : all) rendered.push_back(std::async(std::launch::async, s.make));

    std::string manifest;
    uintmax_t bytes = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const sfx::Sound& s = all[i];
        sfx::Buffer buf = rendered[i].get();
        // Every clip, effect or music loop, leaves here mastered to the same peak, so the
        // playback volumes alone decide how loud each plays.
        sfx::Master(buf, sfx::kMasterPeakDb);
        const std::string path = (dir / (s.name + ".wav")).string();
        std::string error;
        if (!sfx::WriteWav(buf, path, error)) {
            std::cerr << "sfxgen: " << error << "\n";
            return 1;
        }
        bytes += std::filesystem::file_size(path, ec);
        char line[160];
        std::snprintf(line, sizeof line, "%s\t%s\t%.3f\n", s.name.c_str(), s.music ? "music" : "fx",
                      buf.Seconds());
        manifest += line;
    }

    const auto manifestPath = dir / "sounds.txt";
    const auto tmp = dir / "sounds.txt.tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << manifest;
        if (!out.flush()) {
            std::cerr << "sfxgen: cannot write " << tmp.string() << "\n";
            return 1;
        }
    }
    std::filesystem::rename(tmp, manifestPath, ec);
    if (ec) {
        std::cerr << "sfxgen: cannot write " << manifestPath.string() << ": " << ec.message() << "\n";
        return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::cout << "sfxgen: " << all.size() << " clips, " << bytes / 1024 << " KiB, " << static_cast<int>(ms)
              << " ms\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "sfxgen: " << e.what() << "\n";
        return 1;
    }
}
