// SDL's memory, with its large blocks (window surfaces, screen-sized textures) on the
// system's large pages. Fresh memory costs a page fault for every 4 KB first touched, and a
// start touches tens of megabytes of it; a block of large pages costs one fault per 2 MB.
// Smaller blocks go to the allocator SDL had, as before.
#pragma once

#include <cstddef>

namespace engine::sdl {

struct PixelMemory {
    // Blocks from this size up are mapped on their own, their whole 2 MB runs on large pages
    // where the system lends them; each goes back to the system when freed.
    static constexpr size_t kLargeBlock = size_t{2} << 20;

    // Hands SDL these functions, once per process (later calls do nothing). Small blocks, and
    // those SDL allocated before, stay with the allocator SDL had. Where the system has no
    // large pages to lend, or under the address sanitizer (whose allocator checks SDL's
    // blocks), nothing is changed.
    static void Use();

    // What SDL calls; public so that tests can use them directly.
    static void* Malloc(size_t n);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* p, size_t n);
    static void Free(void* p);
    // How many large blocks are mapped now.
    static size_t LargeBlocks();
};

}  // namespace engine::sdl
