// SDL's large blocks (the frame, every picture and baked copy in software) each in a mapping of
// their own whose pages the kernel fills in when it is made. A new page costs a fault the first
// time it is written, and pictures are thousands of pages; filled in one call they cost about a
// quarter less, and SDL clears every new picture anyway.
#pragma once

#include <cstddef>

namespace engine::platform {

/// Points SDL's allocator here: blocks of at least kLargeBlock bytes get their own filled-in
/// mapping, the rest go to the allocator SDL had. Once, before SDL allocates much (blocks SDL
/// made before are still freed right). Does nothing where there is no such mapping.
void UseFilledLargeBlocks();

inline constexpr std::size_t kLargeBlock = 128 * 1024;

// The allocator itself, for tests.
void* LargeBlockAlloc(std::size_t n);
void* LargeBlockCalloc(std::size_t count, std::size_t each);
void* LargeBlockRealloc(void* p, std::size_t n);
void LargeBlockFree(void* p);
/// Whether p is a block of ours (a large one).
bool IsLargeBlock(const void* p);

} // namespace engine::platform
