// The allocations made on this thread while a piece of work runs: a count, not a clock, for the
// tests whose point is that some work stays bounded whatever the machine's load.
#pragma once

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

}  // namespace AllocationTest
