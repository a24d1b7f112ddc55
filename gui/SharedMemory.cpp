/*
 * Opens a named file mapping with full access and maps all of it; Open must come before Map, and
 * each step throws on failure unless quiet.
 */
#include "gui/SharedMemory.h"

#include "errors/Exception.h"

void Win::SharedMemory::Open (std::string const & name, bool quiet)
{
    _name = name;
    _view.Reset ();
    _size = 0;
    _mapping.Reset (::OpenFileMappingA (FILE_MAP_ALL_ACCESS, FALSE, name.c_str ()));
    if (!_mapping && !quiet)
        throw Win::Exception ("Internal error: Cannot open shared memory", name.c_str ());
}

void Win::SharedMemory::Map (bool quiet)
{
    _size = 0;
    _view.Reset (::MapViewOfFile (_mapping.Get (), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!_view)
    {
        if (!quiet)
            throw Win::Exception ("Internal error: Cannot map shared memory", _name.c_str ());
        return;
    }
    MEMORY_BASIC_INFORMATION info;
    // RegionSize counts whole pages from the view's start; a failed query leaves 0.
    if (::VirtualQuery (_view.Get (), &info, sizeof (info)) != 0)
        _size = info.RegionSize;
}
