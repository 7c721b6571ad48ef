#include "engine/backend/sdl/PixelMemory.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define PIXEL_MEMORY_MAPS_PAGES 1
#endif

namespace engine::sdl {

namespace {

struct Blocks {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, size_t> lengths;  // start -> mapped length
    std::atomic<size_t> count{0};
};

// Never destroyed: SDL may free a block after static objects are gone.
Blocks& TheBlocks() {
    static Blocks* blocks = new Blocks;
    return *blocks;
}

// The allocator SDL had (the C library's until PixelMemory::Use), for small blocks and for
// the blocks allocated before.
struct Previous {
    SDL_malloc_func malloc = std::malloc;
    SDL_calloc_func calloc = std::calloc;
    SDL_realloc_func realloc = std::realloc;
    SDL_free_func free = std::free;
} g_previous;

#ifdef PIXEL_MEMORY_MAPS_PAGES
constexpr size_t kPage = 4096;

// A mapping of at least n bytes starting on a 2 MB boundary, so its whole 2 MB runs can be
// large pages; the tail past the last run stays in small pages and costs no more than it would.
void* MapLarge(size_t n) {
    const size_t length = (n + kPage - 1) / kPage * kPage;
    const size_t align = PixelMemory::kLargeBlock;
    void* raw = mmap(nullptr, length + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto r = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (r + align - 1) & ~(align - 1);
    if (start > r) munmap(raw, start - r);
    const std::uintptr_t end = start + length, rawEnd = r + length + align;
    if (rawEnd > end) munmap(reinterpret_cast<void*>(end), rawEnd - end);
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    Blocks& b = TheBlocks();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.lengths[start] = length;
    b.count.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<void*>(start);
}

// The mapped length of a large block, or 0 for memory of the ordinary allocator.
size_t LargeLength(void* p) {
    Blocks& b = TheBlocks();
    if (b.count.load(std::memory_order_relaxed) == 0) return 0;
    std::lock_guard<std::mutex> lock(b.mutex);
    auto it = b.lengths.find(reinterpret_cast<std::uintptr_t>(p));
    return it == b.lengths.end() ? 0 : it->second;
}

void Unmap(void* p, size_t length) {
    {
        Blocks& b = TheBlocks();
        std::lock_guard<std::mutex> lock(b.mutex);
        b.lengths.erase(reinterpret_cast<std::uintptr_t>(p));
        b.count.fetch_sub(1, std::memory_order_relaxed);
    }
    munmap(p, length);
}

[[maybe_unused]] bool SystemLendsLargePages() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}
#endif

}  // namespace

void* PixelMemory::Malloc(size_t n) {
#ifdef PIXEL_MEMORY_MAPS_PAGES
    if (n >= kLargeBlock)
        if (void* p = MapLarge(n)) return p;
#endif
    return g_previous.malloc(n);
}

void* PixelMemory::Calloc(size_t count, size_t size) {
#ifdef PIXEL_MEMORY_MAPS_PAGES
    if (size != 0 && count <= SIZE_MAX / size && count * size >= kLargeBlock)
        if (void* p = MapLarge(count * size)) return p;  // fresh mappings read as zeros
#endif
    return g_previous.calloc(count, size);
}

void* PixelMemory::Realloc(void* p, size_t n) {
#ifdef PIXEL_MEMORY_MAPS_PAGES
    if (const size_t length = p ? LargeLength(p) : 0) {
        if (n <= length) return p;
        void* q = Malloc(n);
        if (!q) return nullptr;
        std::memcpy(q, p, length);
        Unmap(p, length);
        return q;
    }
    if (!p) return Malloc(n);
#endif
    return g_previous.realloc(p, n);
}

void PixelMemory::Free(void* p) {
    if (!p) return;
#ifdef PIXEL_MEMORY_MAPS_PAGES
    if (const size_t length = LargeLength(p)) {
        Unmap(p, length);
        return;
    }
#endif
    g_previous.free(p);
}

size_t PixelMemory::LargeBlocks() {
    return TheBlocks().count.load(std::memory_order_relaxed);
}

void PixelMemory::Use() {
#if defined(PIXEL_MEMORY_MAPS_PAGES) && !defined(__SANITIZE_ADDRESS__)
    static const bool once = [] {
        if (!SystemLendsLargePages()) return false;
        Previous was;
        SDL_GetMemoryFunctions(&was.malloc, &was.calloc, &was.realloc, &was.free);
        g_previous = was;
        return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
    }();
    (void)once;
#endif
}

}  // namespace engine::sdl
