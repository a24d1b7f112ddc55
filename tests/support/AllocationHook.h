#pragma once
// Watching and failing a test program's allocations. A test program that
// compiles support/AllocationHook.cpp into itself (and only such a program)
// gets the global operator new and delete replaced: each allocation first asks
// the hook, then takes its memory from malloc.
#include <cstddef>

namespace TestKit
{
    // Called before each allocation with its size. False makes this attempt fail
    // as if the system had no memory: the new-handler runs, or std::bad_alloc is
    // thrown when there is none. The hook may also throw by itself.
    using AllocationHook = bool (*) (std::size_t size);

    void SetAllocationHook (AllocationHook hook) noexcept;

    // Sets the hook as the program starts: a static TestKit::InstalledAllocationHook.
    struct InstalledAllocationHook
    {
        explicit InstalledAllocationHook (AllocationHook hook) noexcept { SetAllocationHook (hook); }
    };
}
