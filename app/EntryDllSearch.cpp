#include "app/EntryDllSearch.h"

#include <windows.h>

namespace
{
    // Looked up at run time: older systems lack both calls and must still start.
    template <class Fn>
    Fn KernelFunction (char const * name) noexcept
    {
        HMODULE kernel = ::GetModuleHandleA ("kernel32.dll");
        if (kernel == nullptr)
            return nullptr;
        // Through the generic function pointer type, which may be cast to any other.
        return reinterpret_cast<Fn> (reinterpret_cast<void (*) ()> (::GetProcAddress (kernel, name)));
    }
}

void HardenDllSearch () noexcept
{
    using SetDefaultDllDirectoriesFn = BOOL (WINAPI *) (DWORD);
    using SetDllDirectoryFn = BOOL (WINAPI *) (LPCSTR);
    if (auto setDefault = KernelFunction<SetDefaultDllDirectoriesFn> ("SetDefaultDllDirectories"))
        setDefault (LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The empty string takes the current folder out of the search order.
    if (auto setDir = KernelFunction<SetDllDirectoryFn> ("SetDllDirectoryA"))
        setDir ("");
    ::SetLastError (0);
}
