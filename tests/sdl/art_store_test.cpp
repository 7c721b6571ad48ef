// Rasterised art kept on disk between runs: a later run reads it back instead of rasterising,
// gets the same pixels, and rasterises again whatever is damaged, changed or pruned.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/ArtCache.h"
#include "engine/backend/sdl/ArtStore.h"
#include "engine/backend/sdl/Painter.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using namespace engine::sdl;
namespace fs = std::filesystem;

namespace {

std::string Drawing(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 400">)") +
           R"(<rect width="300" height="400" fill=")" + fill +
           R"("/><circle cx="150" cy="200" r="120" fill="#c03060" fill-opacity="0.6"/></svg>)";
}

class ArtStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(canvas_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        assets_.Write("small.svg", Drawing("#2080f0"));
        assets_.Write("large.svg", Drawing("#20f080"));
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(canvas_);
    }
    fs::path Folder() const { return data_.Path() / "art"; }

    // One run: a cache over the store draws both pieces of art once, as the software renderer
    // does (`software`: textures read back, the large one rasterised in bands straight into
    // its texture) or as an accelerated one does (surfaces uploaded). The pixels of the
    // textures that can be read back, in order.
    std::vector<Uint32> Run(bool software, int& rasterised, int& read) {
        ArtCache art(renderer_, software);
        art.UseStore(std::make_unique<ArtStore>(Folder()));
        std::vector<Uint32> pixels;
        for (auto [name, w, h] : {std::tuple{"small.svg", 90, 120}, std::tuple{"large.svg", 600, 800}}) {
            auto t = art.Get(name, ArtCache::Want{static_cast<float>(h), w, h});
            EXPECT_NE(t.texture, nullptr) << name;
            EXPECT_EQ(t.width, w) << name;
            void* px = nullptr;
            int pitch = 0;
            if (!t.texture || SDL_LockTexture(t.texture, nullptr, &px, &pitch) != 0) continue;
            for (int y = 0; y < t.height; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px) + y * pitch);
                pixels.insert(pixels.end(), row, row + t.width);
            }
            SDL_UnlockTexture(t.texture);
        }
        rasterised = art.rasterisations();
        read = art.storeReads();
        return pixels;
    }

    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Folder(), ec)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    harfriz_test::TempDataFolder data_;
    harfriz_test::TempAssets assets_;
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(ArtStoreTest, ALaterRunReadsTheSamePixelsBackInsteadOfRasterising) {
    int rasterised = 0, read = 0;
    // Uploaded surfaces, as on an accelerated renderer.
    Run(false, rasterised, read);
    EXPECT_EQ(rasterised, 2);
    Run(false, rasterised, read);
    EXPECT_EQ(rasterised, 0);
    EXPECT_EQ(read, 2);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    // Textures read back, as on the software renderer.
    const std::vector<Uint32> first = Run(true, rasterised, read);
    ASSERT_EQ(first.size(), size_t{90} * 120 + 600 * 800);
    EXPECT_EQ(rasterised, 2);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(Files().size(), 2u);
    const std::vector<Uint32> again = Run(true, rasterised, read);
    EXPECT_EQ(rasterised, 0);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(again, first);
    // Changed art is another key: rasterised anew, the old file left to be pruned.
    assets_.Write("small.svg", Drawing("#f0e0a0"));
    const std::vector<Uint32> changed = Run(true, rasterised, read);
    EXPECT_EQ(rasterised, 1);
    EXPECT_EQ(read, 1);
    EXPECT_NE(changed, first);
    EXPECT_EQ(Files().size(), 3u);
}

TEST_F(ArtStoreTest, DamagedFilesAreDeletedAndTheArtRasterisedAgain) {
    int rasterised = 0, read = 0;
    const std::vector<Uint32> first = Run(true, rasterised, read);
    ASSERT_EQ(Files().size(), 2u);
    struct Damage {
        const char* what;
        void (*apply)(const fs::path&);
    };
    const Damage damages[] = {
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"a pixel changed",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(fs::file_size(p) - 7));
             f.put('\x5a');
         }},
        {"a byte too many",
         [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << 'x'; }},
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::trunc | std::ios::binary); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        for (const fs::path& f : Files()) d.apply(f);
        EXPECT_EQ(Run(true, rasterised, read), first);
        EXPECT_EQ(rasterised, 2);
        EXPECT_EQ(read, 0);
        // Written anew, and read back whole next time.
        EXPECT_EQ(Run(true, rasterised, read), first);
        EXPECT_EQ(read, 2);
    }
}

TEST_F(ArtStoreTest, KeysTellArtAndSizesApartAndTheStoreKeepsItsBounds) {
    const std::string sample = ArtStore::Key(ArtStore::Hash("art", 3), "svg 16x16 #0");
    ArtStore store(Folder(), (32 + sample.size() + 16 * 16 * 4) * 7 / 2);  // three files and a half
    std::vector<Uint32> px(16 * 16);
    bool opaque = false;
    for (int i = 0; i < 5; ++i) {
        for (Uint32& p : px) p = 0xFF000000u | static_cast<Uint32>(i);
        const std::string key = ArtStore::Key(ArtStore::Hash("art", 3), "svg 16x16 #" + std::to_string(i));
        store.Write(key, 16, 16, px.data(), 16 * 4, true);
        // The oldest go past the bound; what was read lately stays.
        const std::string first = ArtStore::Key(ArtStore::Hash("art", 3), "svg 16x16 #0");
        EXPECT_TRUE(store.Read(first, 16, 16, px.data(), 16 * 4, opaque)) << i;
        EXPECT_TRUE(opaque);
        EXPECT_EQ(px[5], 0xFF000000u);
    }
    EXPECT_LE(Files().size(), 3u);
    // Asked at another size, kept pixels are not taken.
    EXPECT_FALSE(
        store.Read(ArtStore::Key(ArtStore::Hash("art", 3), "svg 16x16 #0"), 8, 32, px.data(), 8 * 4, opaque));
    // A run writes up to its own bound: sizes an animation passes through are not all kept.
    ArtStore run(Folder() / "run", 1 << 20, 16 * 16 * 4);
    run.Write(ArtStore::Key(7, "svg 16x16"), 16, 16, px.data(), 16 * 4, true);
    run.Write(ArtStore::Key(8, "svg 16x16"), 16, 16, px.data(), 16 * 4, true);
    EXPECT_TRUE(run.Read(ArtStore::Key(7, "svg 16x16"), 16, 16, px.data(), 16 * 4, opaque));
    EXPECT_FALSE(run.Read(ArtStore::Key(8, "svg 16x16"), 16, 16, px.data(), 16 * 4, opaque));
    EXPECT_NE(ArtStore::Key(1, "svg 16x16"), ArtStore::Key(2, "svg 16x16"));
    EXPECT_NE(ArtStore::Key(1, "svg 16x16"), ArtStore::Key(1, "svg 16x17"));
}

}  // namespace
