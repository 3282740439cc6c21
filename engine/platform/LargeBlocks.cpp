/*
 * An allocator for SDL that gives each large block its own mapping and passes smaller ones to the
 * allocator SDL had before. The set of block addresses decides who owns a pointer: LargeBlockAlloc
 * adds to it, LargeBlockFree removes from it, and LargeBlockRealloc asks it whether to resize here
 * or pass the call on. UseFilledLargeBlocks saves SDL's old functions, then puts the wrappers in
 * their place.
 */
#include "engine/platform/LargeBlocks.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#define CARROM_FILLED_MAPPINGS 1
#endif

namespace engine::platform {

namespace {

// Before each block: its mapping's length and the bytes asked for. A block starts this far into
// its first page, so a pointer of anyone else's is told apart without reading before it: only
// one at this offset is looked up.
struct Header {
    std::size_t mapped;
    std::size_t size;
};
// Must also stay at least as large as Header, which lies in this gap.
constexpr std::size_t kHead = 64;  // keeps the block 64-byte aligned, as SDL's pictures want

// The mutex guards the set of blocks. The functions start as the C library's, so the allocator
// works even before UseFilledLargeBlocks.
struct State {
    std::mutex m;
    std::unordered_set<std::uintptr_t> blocks;
    SDL_malloc_func malloc = std::malloc;
    SDL_calloc_func calloc = std::calloc;
    SDL_realloc_func realloc = std::realloc;
    SDL_free_func free = std::free;
};

// Never destroyed: blocks may be freed during exit.
State& St() {
    static State* s = new State;
    return *s;
}

std::size_t PageSize() {
#ifdef CARROM_FILLED_MAPPINGS
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
#else
    return 4096;
#endif
}

// Valid only for a pointer already known to be ours; for others this memory may not be readable.
Header* HeaderOf(const void* p) { return reinterpret_cast<Header*>(static_cast<char*>(const_cast<void*>(p)) - kHead); }

void* SDLCALL Malloc(std::size_t n) { return LargeBlockAlloc(n); }
void* SDLCALL Calloc(std::size_t count, std::size_t each) { return LargeBlockCalloc(count, each); }
void* SDLCALL Realloc(void* p, std::size_t n) { return LargeBlockRealloc(p, n); }
void SDLCALL Free(void* p) { LargeBlockFree(p); }

} // namespace

bool IsLargeBlock(const void* p) {
    // The mask works because a page size is a power of two. With 4096-byte pages only addresses
    // whose remainder is 64 go on to the lock and the lookup.
    if (!p || (reinterpret_cast<std::uintptr_t>(p) & (PageSize() - 1)) != kHead) return false;
    State& s = St();
    std::lock_guard lock(s.m);
    return s.blocks.count(reinterpret_cast<std::uintptr_t>(p)) != 0;
}

void* LargeBlockAlloc(std::size_t n) {
    State& s = St();
#ifdef CARROM_FILLED_MAPPINGS
    // The upper bound keeps the rounding below from overflowing.
    if (n >= kLargeBlock && n <= SIZE_MAX / 2) {
        const std::size_t page = PageSize();
        // Rounded up to whole pages with the header included: 131072 bytes with 4096-byte pages
        // take 33 pages, 135168 bytes.
        const std::size_t mapped = (n + kHead + page - 1) / page * page;
        void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (base != MAP_FAILED) {
            auto* h = static_cast<Header*>(base);
            h->mapped = mapped;
            h->size = n;
            void* p = static_cast<char*>(base) + kHead;
            std::lock_guard lock(s.m);
            s.blocks.insert(reinterpret_cast<std::uintptr_t>(p));
            return p;
        }
    }
#endif
    // Small blocks come here, and large ones whose mapping failed. They are not in the set, so
    // LargeBlockFree returns them to the matching free.
    return s.malloc(n);
}

void* LargeBlockCalloc(std::size_t count, std::size_t each) {
    // Refuses a product that would overflow; testing each first avoids dividing by zero.
    if (each && count > SIZE_MAX / each) return nullptr;
    const std::size_t n = count * each;
    // A new mapping is zero already.
    if (n >= kLargeBlock) return LargeBlockAlloc(n);
    return St().calloc(count, each);
}

void LargeBlockFree(void* p) {
    if (!p) return;
    State& s = St();
    if ((reinterpret_cast<std::uintptr_t>(p) & (PageSize() - 1)) == kHead) {
        bool ours;
        {
            std::lock_guard lock(s.m);
            // Leaves the set before the unmapping: afterwards the kernel may give the same address
            // to another thread, whose new entry must not be erased.
            ours = s.blocks.erase(reinterpret_cast<std::uintptr_t>(p)) != 0;
        }
#ifdef CARROM_FILLED_MAPPINGS
        if (ours) {
            Header* h = HeaderOf(p);
            munmap(h, h->mapped);
            return;
        }
#else
        if (ours) return;
#endif
    }
    s.free(p);
}

void* LargeBlockRealloc(void* p, std::size_t n) {
    if (!p) return LargeBlockAlloc(n);
    // A block from the other allocator stays there, however large it grows.
    if (!IsLargeBlock(p)) return St().realloc(p, n);
    Header* h = HeaderOf(p);
    // Spare room in the last page is used in place: the 135168-byte mapping holds up to 135104
    // bytes. A block shrunk below kLargeBlock moves out, which frees its mapping.
    if (n <= h->mapped - kHead && n >= kLargeBlock) {
        h->size = n;
        return p;
    }
    void* moved = LargeBlockAlloc(n);
    // As with realloc, the old block stays valid when no new one can be had.
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(h->size, n));
    LargeBlockFree(p);
    return moved;
}

void UseFilledLargeBlocks() {
#ifdef CARROM_FILLED_MAPPINGS
    // A second pass would save our own wrappers as SDL's functions, and a small allocation would
    // then call itself without end.
    static bool done = false;
    if (done) return;
    done = true;
    State& s = St();
    SDL_GetMemoryFunctions(&s.malloc, &s.calloc, &s.realloc, &s.free);
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
#endif
}

} // namespace engine::platform
