// Counts the allocations of the tests that link it: the global operator new of the program,
// counting on each thread and handing the memory to malloc as the default one does, up to the
// size a TScopedLimit allows.
#include "allocations.hpp"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

thread_local std::int64_t GAllocations = 0;
thread_local std::size_t GLimit = std::numeric_limits<std::size_t>::max();

void* AllocateOrNull(std::size_t size) noexcept {
  ++GAllocations;
  if (size > GLimit) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) {
  if (void* p = AllocateOrNull(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

std::int64_t AllocationTest::AllocationsSoFar() { return GAllocations; }

AllocationTest::TScopedLimit::TScopedLimit(std::size_t bytes) : FSaved(GLimit) { GLimit = bytes; }

AllocationTest::TScopedLimit::~TScopedLimit() { GLimit = FSaved; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
