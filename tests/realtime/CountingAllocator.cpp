/*
 * Replaces the program's allocation functions so that allocations can be counted per thread. The
 * replacements report to one thread-local total, which grows only while a counter lives on that
 * thread, and a counter's result is the total now less the total at its construction. Sanitizer
 * builds keep their own malloc family, so there only the operator new forms report.
 */
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TAMBORN_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define TAMBORN_SANITIZED_ALLOCATOR 1
 #endif
#endif

namespace
{
    // Both start from constants, so the first access in a thread runs no initialiser, which
    // matters because malloc itself reads them. A depth lets counters nest: with two alive it is
    // 2, and counting goes on until the last one ends.
    thread_local int countingDepth = 0;
    thread_local std::int64_t allocations = 0;

    void noteAllocation() noexcept
    {
        if (countingDepth > 0)
            ++allocations;
    }

    // Asks for 1 byte when size is 0, because malloc (0) may return null, which would be taken for
    // exhausted memory here.
    void* allocateOrThrow (std::size_t size)
    {
        noteAllocation();

        if (auto* memory = std::malloc (size == 0 ? 1 : size))
            return memory;

        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation();
        void* memory = nullptr;

        if (posix_memalign (&memory, static_cast<std::size_t> (alignment), size == 0 ? 1 : size) == 0)
            return memory;

        throw std::bad_alloc();
    }
}

#if ! TAMBORN_SANITIZED_ALLOCATOR
extern "C"
{
    // glibc's own entry points: calling malloc from its replacement would recurse without end.
    // free is not replaced, since the blocks still come from glibc.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        // Counts the call even when the block shrinks or stays where it is.
        noteAllocation();
        return __libc_realloc (memory, size);
    }
}
#endif

void* operator new (std::size_t size)                                          { return allocateOrThrow (size); }
void* operator new[] (std::size_t size)                                        { return allocateOrThrow (size); }
void* operator new (std::size_t size, std::align_val_t alignment)              { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment)            { return allocateAlignedOrThrow (size, alignment); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}

// Memory from malloc and from posix_memalign is released with free alike, so size and alignment
// are ignored.
void operator delete (void* memory) noexcept                                   { std::free (memory); }
void operator delete[] (void* memory) noexcept                                 { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept                      { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept                    { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept                 { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept               { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept    { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept  { std::free (memory); }

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startCount (allocations)
{
    ++countingDepth;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept
{
    // Has to run on the constructing thread, since the depth it lowers is thread-local.
    --countingDepth;
}

std::int64_t ScopedAllocationCounter::count() const noexcept
{
    return allocations - startCount;
}

bool ScopedAllocationCounter::countsMalloc() noexcept
{
   #if TAMBORN_SANITIZED_ALLOCATOR
    return false;
   #else
    return true;
   #endif
}
