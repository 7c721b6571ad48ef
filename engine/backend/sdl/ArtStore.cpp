/*
 * Moves rasterised pixels between memory and one checked file per key. The surface overloads wrap
 * the raw pixel ones: reading a surface peeks at the header for the size, allocates, then lets the
 * other Read do the checking, while writing one converts it and finds out whether it is opaque
 * first. File gives both sides the same path for a key. A good read refreshes the file's time,
 * which is the order Prune removes files in after a write. Failures end as false, null or a
 * skipped write, so the caller can always rasterise instead.
 */
#include "engine/backend/sdl/ArtStore.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/backend/sdl/SvgImage.h"
#include "engine/core/Log.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// Compared over all eight bytes; a file that starts with anything else is treated as damaged and
// removed.
constexpr char kMagic[8] = {'H', 'Z', 'A', 'R', 'T', '0', '1', '\n'};
// Bounds what Write accepts and what the surface Read allocates. The largest piece, 4096 × 4096 ×
// 4 bytes, is 64 MiB, exactly the default allowance of a run.
constexpr int kMostSide = 4096;

// Written and read as raw memory, followed by the key's bytes and then h rows of w × 4 bytes with
// no padding. Art of 10 × 5 under a 100-byte key makes a file of 32 + 100 + 200 = 332 bytes.
// Changing a field changes the format.
struct Header {
    char magic[8];
    std::uint32_t w, h, opaque, keyLength;
    std::uint64_t sum;
};
static_assert(sizeof(Header) == 32);

// A checksum of pixel rows, four lanes of 64-bit words at a time (a screen of pixels in
// about a millisecond).
class Sum {
  public:
    // How the bytes are split between calls affects the result, because the tail of each call goes
    // byte by byte into lane 0. A row of 10 pixels is 40 bytes: one block of 32 over the four
    // lanes, then 8 single bytes. Writer and reader must therefore both add exactly one row at a
    // time.
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 32 <= n; i += 32) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, 32);
            for (int k = 0; k < 4; ++k) lane_[k] = Mix(lane_[k] ^ w[k]);
        }
        for (; i < n; ++i) lane_[0] = Mix(lane_[0] ^ p[i]);
    }
    std::uint64_t Value() const {
        std::uint64_t v = 0;
        for (std::uint64_t l : lane_) v = Mix(v ^ l);
        return v;
    }

  private:
    // Both steps can be undone, so two different inputs never mix to the same value. The
    // multiplication carries changes only upwards; the shift brings them back down to the low
    // bits.
    static std::uint64_t Mix(std::uint64_t x) {
        x *= 0x9E3779B97F4A7C15ull;
        return x ^ (x >> 29);
    }
    std::uint64_t lane_[4] = {1, 2, 3, 4};
};

// Padded to 16 digits, so file names have one length; the 17th char is the terminator.
std::string Hex(std::uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

// Closes at the end of its scope, so the methods below open files in inner blocks and rename or
// remove them only afterwards. `f` is null when the file does not open.
struct OpenFile {
    std::FILE* f = nullptr;
    OpenFile(const fs::path& p, const char* mode) : f(std::fopen(p.string().c_str(), mode)) {}
    ~OpenFile() {
        if (f) std::fclose(f);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

}  // namespace

// Built once, on first use, and part of every key. When any piece of it changes, older files no
// longer match a key and stay until Prune reaches them.
const std::string& ArtVersion() {
    static const std::string version = [] {
        SDL_version sdl;
        SDL_GetVersion(&sdl);
        const SDL_version* img = IMG_Linked_Version();
        std::string v = "store 1, sdl " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
                        std::to_string(sdl.patch) + ", image " + std::to_string(img->major) + "." +
                        std::to_string(img->minor) + "." + std::to_string(img->patch) + ", svg " +
                        svg::kRasteriser;
#if defined(__linux__)
        // A new build is a new version: what it rasterises, and how, may differ.
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            const auto size = fs::file_size(exe, ec);
            const auto time = fs::last_write_time(exe, ec);
            if (!ec)
                v += ", program " + std::to_string(size) + "@" +
                     std::to_string(time.time_since_epoch().count());
        }
#endif
        return v;
    }();
    return version;
}

ArtStore::ArtStore(fs::path folder, std::uint64_t maxBytes, std::uint64_t runBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes), runBytesLeft_(runBytes) {}

std::uint64_t ArtStore::Hash(const void* data, size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

std::string ArtStore::Key(std::uint64_t contentHash, const std::string& request) {
    return Hex(contentHash) + " " + request + " (" + ArtVersion() + ")";
}

// Two keys could hash to one name; since the file holds its whole key, Read then refuses it rather
// than return the other art's pixels.
fs::path ArtStore::File(const std::string& key) const {
    return folder_ / (Hex(Hash(key.data(), key.size())) + ".art");
}

// Pixels are checked after they land in `pixels`, so on false the buffer may be partly or wholly
// overwritten. `opaque` is set only on success.
bool ArtStore::Read(const std::string& key, int w, int h, void* pixels, int pitch, bool& opaque) {
    const fs::path path = File(key);
    bool damaged = false;
    {
        OpenFile in(path, "rb");
        if (!in.f) return false;
        Header head{};
        std::string kept;
        const size_t row = static_cast<size_t>(w) * 4;
        // The length is compared before the key is read, so a damaged length never decides how
        // much is allocated.
        bool ok = std::fread(&head, sizeof head, 1, in.f) == 1 && std::memcmp(head.magic, kMagic, 8) == 0 &&
                  head.keyLength == key.size();
        if (ok) {
            kept.resize(head.keyLength);
            ok = std::fread(kept.data(), 1, kept.size(), in.f) == kept.size() && kept == key;
        }
        // Another size under the same key cannot be, short of a damaged file.
        ok = ok && head.w == static_cast<std::uint32_t>(w) && head.h == static_cast<std::uint32_t>(h);
        Sum sum;
        // Rows that lie end to end are read in one go: row by row costs a system call or two
        // a row. The sum is taken row by row either way, as it was written.
        const bool packed = static_cast<size_t>(pitch) == row;
        // At w = 100 a row is 400 bytes: pitch 400 takes the single read, pitch 512 goes row by
        // row and leaves the last 112 bytes of each row alone.
        if (ok && packed)
            ok = std::fread(pixels, 1, row * static_cast<size_t>(h), in.f) == row * static_cast<size_t>(h);
        for (int y = 0; ok && y < h; ++y) {
            auto* dst = static_cast<unsigned char*>(pixels) + static_cast<size_t>(y) * pitch;
            if (!packed) ok = std::fread(dst, 1, row, in.f) == row;
            if (ok) sum.Add(dst, row);
        }
        // The file must end right after the last row; extra bytes count as damage too.
        ok = ok && std::fgetc(in.f) == EOF && sum.Value() == head.sum;
        if (!ok) {
            damaged = true;
        } else {
            opaque = head.opaque != 0;
        }
    }
    std::error_code ec;
    if (damaged) {
        Log::Warning("art store: " + path.filename().string() + " is damaged; rasterising it again");
        fs::remove(path, ec);
        return false;
    }
    // Used now: the last to go when the store is pruned.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    ++reads_;
    return true;
}

// Only the magic and size are looked at here; the key and checksum are left to the other Read,
// which opens the file again. The caller owns the surface returned.
SDL_Surface* ArtStore::Read(const std::string& key) {
    int w = 0, h = 0;
    {
        OpenFile in(File(key), "rb");
        if (!in.f) return nullptr;
        Header head{};
        if (std::fread(&head, sizeof head, 1, in.f) != 1 || std::memcmp(head.magic, kMagic, 8) != 0) {
            w = h = -1;
        } else {
            // Capping before the cast keeps huge values in int range yet still too large:
            // 3,000,000,000 becomes 4097 and is refused below.
            w = static_cast<int>(std::min<std::uint32_t>(head.w, kMostSide + 1));
            h = static_cast<int>(std::min<std::uint32_t>(head.h, kMostSide + 1));
        }
    }
    if (w <= 0 || h <= 0 || w > kMostSide || h > kMostSide) {
        std::error_code ec;
        fs::remove(File(key), ec);
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    bool opaque = false;
    if (!Read(key, w, h, s->pixels, s->pitch, opaque)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

void ArtStore::Write(const std::string& key, int w, int h, const void* pixels, int pitch, bool opaque) {
    if (w <= 0 || h <= 0 || w > kMostSide || h > kMostSide) return;
    const std::uint64_t bytes = static_cast<std::uint64_t>(w) * h * 4;
    // The allowance is charged before the file is made, so a failed write still uses it up. With
    // the default 64 MiB, eight pieces of 1920 × 1080 (8,294,400 bytes each) fit and a ninth is
    // skipped, though smaller art may still go in.
    if (bytes > runBytesLeft_) return;
    runBytesLeft_ -= bytes;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path path = File(key);
    fs::path temp = path;
    temp += ".part";
#if defined(__linux__)
    // The process id keeps two running programs from writing the same temporary file. The
    // extension is then no longer .art, so Prune passes over it.
    temp += std::to_string(getpid());
#endif
    const size_t row = static_cast<size_t>(w) * 4;
    Sum sum;
    // The header comes first in the file and holds the sum, so the rows are gone through once here
    // and again to write them.
    for (int y = 0; y < h; ++y)
        sum.Add(static_cast<const unsigned char*>(pixels) + static_cast<size_t>(y) * pitch, row);
    Header head{};
    std::memcpy(head.magic, kMagic, 8);
    head.w = static_cast<std::uint32_t>(w);
    head.h = static_cast<std::uint32_t>(h);
    head.opaque = opaque ? 1 : 0;
    head.keyLength = static_cast<std::uint32_t>(key.size());
    head.sum = sum.Value();
    bool ok = false;
    {
        OpenFile out(temp, "wb");
        ok = out.f && std::fwrite(&head, sizeof head, 1, out.f) == 1 &&
             std::fwrite(key.data(), 1, key.size(), out.f) == key.size();
        for (int y = 0; ok && y < h; ++y)
            ok = std::fwrite(static_cast<const unsigned char*>(pixels) + static_cast<size_t>(y) * pitch, 1,
                             row, out.f) == row;
        // Brings out errors of buffered writes, such as a full disk, before the file takes its
        // final name.
        ok = ok && std::fflush(out.f) == 0;
    }
    // This also overwrites whatever create_directories left in `ec`, so the test below is about
    // the rename alone.
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return;
    }
    Prune();
}

void ArtStore::Write(const std::string& key, SDL_Surface* s) {
    if (!s) return;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    // Surfaces that need locking, such as RLE ones, are not kept, as their pixels cannot be read
    // directly.
    if (!SDL_MUSTLOCK(argb)) {
        bool opaque = true;
        for (int y = 0; opaque && y < argb->h; ++y) {
            const auto* px =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            // One pixel with alpha below 0xFF settles it: 0x80FFFFFF >> 24 is 0x80, which ends
            // both loops.
            for (int x = 0; x < argb->w; ++x)
                if ((px[x] >> 24) != 0xFF) {
                    opaque = false;
                    break;
                }
        }
        Write(key, argb->w, argb->h, argb->pixels, argb->pitch, opaque);
    }
    if (argb != s) SDL_FreeSurface(argb);
}

// Past the bound the least recently used files go (reads touch them), down to three quarters
// of it so that the next few writes need not look again.
void ArtStore::Prune() {
    std::error_code ec;
    struct Kept {
        fs::path path;
        fs::file_time_type time;
        std::uint64_t bytes;
    };
    std::vector<Kept> files;
    std::uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        std::error_code fe;
        if (!e.is_regular_file(fe) || e.path().extension() != ".art") continue;
        const std::uint64_t bytes = e.file_size(fe);
        const auto time = e.last_write_time(fe);
        if (fe) continue;
        files.push_back({e.path(), time, bytes});
        total += bytes;
    }
    if (total <= maxBytes_) return;
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.time < b.time; });
    for (const Kept& f : files) {
        // With the default bound of 160 MiB, removal goes on until 120 MiB or less is left. A file
        // that cannot be removed is not subtracted, so the next oldest goes in its place.
        if (total <= maxBytes_ / 4 * 3) break;
        if (fs::remove(f.path, ec)) total -= f.bytes;
    }
}

}  // namespace engine::sdl
