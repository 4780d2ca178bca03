// Runtime layer: the per-thread lists of freed small blocks.
#include "core/rtl/blocks.hpp"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVAN_CACHE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVAN_CACHE_BLOCKS 0
#endif
#endif
#ifndef ZORVAN_CACHE_BLOCKS
#define ZORVAN_CACHE_BLOCKS 1
#endif

namespace Rtl {

namespace {

constexpr std::size_t ClassCount = MaxCachedBlockSize / BlockGranularity;

// The size class of a request of 1 to MaxCachedBlockSize bytes; every block of a class has the
// class's full size, so any block of the list serves any request of the class.
constexpr std::size_t ClassOf(std::size_t size) { return (size - 1) / BlockGranularity; }
constexpr std::size_t ClassSize(std::size_t c) { return (c + 1) * BlockGranularity; }

// A free block holds the link to the next one.
struct TFreeBlock {
  TFreeBlock* Next;
};

// Constant-initialised and trivially destructible, so that it can be read at any time, also
// while the thread's other objects are destroyed.
struct TThreadBlocks {
  TFreeBlock* Heads[ClassCount];
  std::size_t Counts[ClassCount];
  bool Registered;  // the thread's end will hand the lists back
  bool Ended;       // they were handed back: from now on every block goes to the allocator
};

thread_local TThreadBlocks Blocks{};

void HandBack() noexcept {
  for (std::size_t c = 0; c < ClassCount; ++c) {
    while (TFreeBlock* block = Blocks.Heads[c]) {
      Blocks.Heads[c] = block->Next;
      ::operator delete(block);
    }
    Blocks.Counts[c] = 0;
  }
  Blocks.Ended = true;
}

// Destroyed when the thread ends, before the objects of static duration on the main thread.
struct TThreadEnd {
  ~TThreadEnd() { HandBack(); }
};

}  // namespace

bool BlocksCached() noexcept { return ZORVAN_CACHE_BLOCKS != 0; }

void* AllocateBlock(std::size_t size) {
  if (ZORVAN_CACHE_BLOCKS == 0 || size == 0 || size > MaxCachedBlockSize) {
    return ::operator new(size);
  }
  const std::size_t c = ClassOf(size);
  if (TFreeBlock* block = Blocks.Heads[c]) {
    Blocks.Heads[c] = block->Next;
    --Blocks.Counts[c];
    return block;
  }
  return ::operator new(ClassSize(c));
}

void FreeBlock(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (ZORVAN_CACHE_BLOCKS == 0 || size == 0 || size > MaxCachedBlockSize) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  if (Blocks.Ended || Blocks.Counts[c] >= MaxCachedBlocks) {
    ::operator delete(block);
    return;
  }
  if (!Blocks.Registered) {
    Blocks.Registered = true;
    static thread_local TThreadEnd end;
    static_cast<void>(end);
  }
  auto* free = static_cast<TFreeBlock*>(block);
  free->Next = Blocks.Heads[c];
  Blocks.Heads[c] = free;
  ++Blocks.Counts[c];
}

std::size_t CachedBlocks() noexcept {
  std::size_t count = 0;
  for (const std::size_t n : Blocks.Counts) count += n;
  return count;
}

}  // namespace Rtl
