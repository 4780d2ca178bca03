// The per-thread lists of small blocks: a freed block serves the next request of its size
// class, within the bound of each list; larger blocks and over-aligned objects go to the general
// allocator; blocks cross threads; engine objects and the registries' lists draw on them. (With
// AddressSanitizer every block goes to the general allocator, and the tests of reuse are
// skipped.)
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/rtl/blocks.hpp"
#include "core/rtl/types.hpp"

namespace {

using Rtl::AllocateBlock;
using Rtl::BlockGranularity;
using Rtl::CachedBlocks;
using Rtl::FreeBlock;
using Rtl::MaxCachedBlocks;
using Rtl::MaxCachedBlockSize;

class TSmallThing : public Rtl::TObject {
 public:
  std::uint64_t Payload[3] = {1, 2, 3};
};

class alignas(64) TAlignedThing : public Rtl::TObject {
 public:
  char Payload[8] = {};
};

bool Aligned(const void* p, std::size_t alignment) {
  return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

TEST(Blocks, EverySizeGivesWritableAlignedMemory) {
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t size = 1; size <= MaxCachedBlockSize + 64; size += 7) {
    auto* block = static_cast<unsigned char*>(AllocateBlock(size));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Aligned(block, __STDCPP_DEFAULT_NEW_ALIGNMENT__)) << size;
    for (std::size_t k = 0; k < size; ++k) block[k] = static_cast<unsigned char>(k);
    blocks.emplace_back(block, size);
  }
  for (const auto& [block, size] : blocks) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(bytes[k], static_cast<unsigned char>(k));
    FreeBlock(block, size);
  }
  FreeBlock(nullptr, 16);  // nothing to free
}

TEST(Blocks, AFreedBlockServesTheNextRequestOfItsClassOnly) {
  if (!Rtl::BlocksCached()) GTEST_SKIP() << "blocks are not kept in this build";
  void* block = AllocateBlock(BlockGranularity + 1);
  FreeBlock(block, BlockGranularity + 1);
  void* other = AllocateBlock(BlockGranularity);  // another class
  EXPECT_NE(other, block);
  void* again = AllocateBlock(2 * BlockGranularity);  // the same class, another size
  EXPECT_EQ(again, block);
  FreeBlock(again, 2 * BlockGranularity);
  FreeBlock(other, BlockGranularity);
}

TEST(Blocks, EachListHoldsAtMostItsBoundAndLargeBlocksAreNeverKept) {
  if (!Rtl::BlocksCached()) GTEST_SKIP() << "blocks are not kept in this build";
  // A size class of its own for this test, so that the other tests' blocks do not count.
  const std::size_t size = MaxCachedBlockSize - 3;
  std::vector<void*> blocks;
  for (std::size_t k = 0; k < MaxCachedBlocks + 40; ++k) blocks.push_back(AllocateBlock(size));
  const std::size_t before = CachedBlocks();
  for (void* block : blocks) FreeBlock(block, size);
  EXPECT_EQ(CachedBlocks() - before, MaxCachedBlocks);
  for (std::size_t k = 0; k < MaxCachedBlocks; ++k) FreeBlock(AllocateBlock(size), size);
  EXPECT_EQ(CachedBlocks() - before, MaxCachedBlocks);

  const std::size_t kept = CachedBlocks();
  FreeBlock(AllocateBlock(MaxCachedBlockSize + 1), MaxCachedBlockSize + 1);
  EXPECT_EQ(CachedBlocks(), kept);
}

TEST(Blocks, ABlockMayBeFreedOnAnotherThread) {
  void* block = AllocateBlock(40);
  std::size_t keptThere = 0;
  std::thread([&] {
    const std::size_t before = CachedBlocks();
    FreeBlock(block, 40);
    keptThere = CachedBlocks() - before;
    // The thread hands its lists back when it ends.
  }).join();
  EXPECT_EQ(keptThere, Rtl::BlocksCached() ? 1u : 0u);
}

TEST(Blocks, EngineObjectsTakeTheirMemoryFromTheBlocks) {
  // The list of the object's class emptied first, so that it has room.
  std::vector<void*> taken;
  for (std::size_t k = 0; k < MaxCachedBlocks; ++k) {
    taken.push_back(AllocateBlock(sizeof(TSmallThing)));
  }
  auto thing = std::make_unique<TSmallThing>();
  EXPECT_EQ(thing->Payload[2], 3u);
  const std::size_t before = CachedBlocks();
  thing.reset();
  EXPECT_EQ(CachedBlocks() - before, Rtl::BlocksCached() ? 1u : 0u);
  // An over-aligned class keeps the general aligned forms.
  const std::size_t kept = CachedBlocks();
  auto aligned = std::make_unique<TAlignedThing>();
  EXPECT_TRUE(Aligned(aligned.get(), 64));
  aligned.reset();
  EXPECT_EQ(CachedBlocks(), kept);
  for (void* block : taken) FreeBlock(block, sizeof(TSmallThing));
}

TEST(Blocks, TheAllocatorServesAGrowingList) {
  std::vector<std::uint32_t, Rtl::TBlockAllocator<std::uint32_t>> items;
  for (std::uint32_t k = 0; k < 1000; ++k) items.push_back(k * 3);
  for (std::uint32_t k = 0; k < 1000; ++k) ASSERT_EQ(items[k], k * 3);
  const Rtl::TBlockAllocator<std::uint32_t> a;
  const Rtl::TBlockAllocator<double> b(a);
  EXPECT_TRUE(a == b);
}

}  // namespace
