// The allocations made on this thread while a piece of work runs: a count, not a clock, for the
// tests whose point is that some work stays bounded whatever the machine's load; and a bound on
// the size of one allocation, for the tests that drive the engine into memory that runs out.
// The test programs that link allocations.cpp (the algebra and the translator tests) allocate
// through its operator new.
#pragma once

#include <cstddef>
#include <cstdint>

namespace AllocationTest {

/// Allocations through operator new on this thread since the program started.
std::int64_t AllocationsSoFar();

/// The allocations made on this thread between its construction and Count().
class TAllocationCount {
 public:
  TAllocationCount() : FStart(AllocationsSoFar()) {}
  std::int64_t Count() const { return AllocationsSoFar() - FStart; }

 private:
  std::int64_t FStart;
};

/// While it lives, an allocation of more than bytes through operator new on this thread raises
/// std::bad_alloc, as an exhausted memory would.
class TScopedLimit {
 public:
  explicit TScopedLimit(std::size_t bytes);
  ~TScopedLimit();
  TScopedLimit(const TScopedLimit&) = delete;
  TScopedLimit& operator=(const TScopedLimit&) = delete;

 private:
  std::size_t FSaved;
};

}  // namespace AllocationTest
