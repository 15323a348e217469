#pragma once

#include <cstdint>

/** Counts the heap allocations that the calling thread makes while an instance lives:
    operator new in every form and, outside sanitizer builds (whose runtime owns them),
    malloc, calloc and realloc as well. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    std::int64_t count() const noexcept;

    /** Whether malloc and its kin are counted too in this build. */
    static bool countsMalloc() noexcept;

private:
    std::int64_t startCount;
};
