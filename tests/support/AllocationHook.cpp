/*
 * Replaces the global operator new and delete for the test program that links this file. Each
 * allocation first asks the hook set through SetAllocationHook and then takes its memory from
 * malloc. Every delete form frees with free. A refused or failed attempt runs the new-handler and
 * retries, or throws std::bad_alloc when no handler is set.
 */
#include "support/AllocationHook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<TestKit::AllocationHook> g_hook { nullptr };

    // The standard loop: on failure the new-handler may make room, or throw.
    void * Allocate (std::size_t n)
    {
        for (;;)
        {
            // The hook is read again on every retry, so a new-handler can change it.
            TestKit::AllocationHook const hook = g_hook.load (std::memory_order_relaxed);
            if (hook == nullptr || hook (n))
            {
                // A zero-byte request gets one byte, so each new still returns a distinct non-null
                // pointer.
                if (void * p = std::malloc (n != 0 ? n : 1))
                    return p;
            }
            std::new_handler handler = std::get_new_handler ();
            if (handler == nullptr)
                throw std::bad_alloc ();
            handler ();
        }
    }
}

namespace TestKit
{
    void SetAllocationHook (AllocationHook hook) noexcept { g_hook.store (hook); }
}

void * operator new (std::size_t n) { return Allocate (n); }
void * operator new[] (std::size_t n) { return Allocate (n); }
void operator delete (void * p) noexcept { std::free (p); }
void operator delete[] (void * p) noexcept { std::free (p); }
void operator delete (void * p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void * p, std::size_t) noexcept { std::free (p); }
