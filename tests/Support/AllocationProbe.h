#pragma once
// Watches the heap requests of the test executable that uses it, so a test can show that a reader
// refused a count before allocating for it.

#include <cstddef>

namespace Tessaly::Test {

class AllocationProbe
{
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // The largest single request since the probe was made.
    size_t Largest() const;
};

} // namespace Tessaly::Test
