// Runtime layer: the memory of small engine objects, kept per thread for reuse. A translator
// makes and frees some hundred small objects (its operators, functions and rules), and an
// equation's trees as many nodes again; the general allocator's cost per block outweighs most
// of their construction.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace Rtl {

/// Blocks of at most MaxCachedBlockSize bytes, in size classes of BlockGranularity bytes: a
/// freed block waits on its thread's list of its class for the next request of that class
/// (at most MaxCachedBlocks a class); every other request, and every block the list has no room
/// for, goes to the general allocator. Blocks may be freed on another thread than the one that
/// made them. A thread's lists are handed back to the general allocator when the thread ends.
/// Builds with AddressSanitizer use the general allocator for every block, so that every use
/// after free stays visible to it.
inline constexpr std::size_t BlockGranularity = 16;
inline constexpr std::size_t MaxCachedBlockSize = 256;
inline constexpr std::size_t MaxCachedBlocks = 128;

/// A block of at least size bytes, aligned for any object of that size (the alignment of the
/// general operator new).
void* AllocateBlock(std::size_t size);
/// Frees a block that AllocateBlock gave for the same size.
void FreeBlock(void* block, std::size_t size) noexcept;
/// The blocks the current thread keeps for reuse (tests).
std::size_t CachedBlocks() noexcept;
/// Whether blocks are kept for reuse in this build.
bool BlocksCached() noexcept;

/// The standard allocator's interface over the blocks, for the small containers of the
/// registries.
template <class T>
struct TBlockAllocator {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  using value_type = T;

  TBlockAllocator() = default;
  template <class U>
  TBlockAllocator(const TBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const TBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace Rtl
