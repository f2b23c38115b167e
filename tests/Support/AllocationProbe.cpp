#include "Support/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching { false };
std::atomic<size_t> largest { 0 };

void* Allocate(size_t size)
{
    if (watching.load(std::memory_order_relaxed)) {
        size_t seen = largest.load(std::memory_order_relaxed);
        while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) { }
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Linked into an executable only when a test there uses the probe; the array and nothrow forms
// reach these through the library's own definitions.
void* operator new(size_t size)
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace Tessaly::Test {

AllocationProbe::AllocationProbe()
{
    largest = 0;
    watching = true;
}

AllocationProbe::~AllocationProbe()
{
    watching = false;
}

size_t AllocationProbe::Largest() const
{
    return largest.load();
}

} // namespace Tessaly::Test
