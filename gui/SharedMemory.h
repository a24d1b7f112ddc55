#pragma once
// A named file mapping opened by another process, mapped whole.
#include <windows.h>

#include <string>

#include "platform/Handle.h"

namespace Win
{
    class SharedMemory
    {
    public:
        SharedMemory () = default;
        SharedMemory (SharedMemory const &) = delete;
        SharedMemory & operator= (SharedMemory const &) = delete;

        // Quiet: a failure leaves the handle (the view) empty; else it throws
        // "Internal error: Cannot open shared memory" ("... map ...").
        void Open (std::string const & name, bool quiet = false);
        void Map (bool quiet = false);

        bool IsOpen () const noexcept { return _mapping.IsValid (); }
        void * GetView () const noexcept { return _view.Get (); }
        // The size of the mapped view (whole pages), 0 when not mapped.
        SIZE_T GetSize () const noexcept { return _size; }
        std::string const & GetName () const noexcept { return _name; }

    private:
        std::string _name;
        KernelHandle _mapping;
        MappedView _view;   // declared last: unmapped before the mapping is closed
        SIZE_T _size = 0;
    };
}
