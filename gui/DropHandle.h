#pragma once
// The HDROP of WM_DROPFILES. The holder finishes it (DragFinish) when it goes
// away, so the drop is released whether or not the controller took it.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace Win
{
    class DropHandle
    {
    public:
        explicit DropHandle (HDROP drop) noexcept : _drop (drop) {}
        ~DropHandle ()
        {
            if (_drop != nullptr)
                ::DragFinish (_drop);
        }
        DropHandle (DropHandle const &) = delete;
        DropHandle & operator= (DropHandle const &) = delete;

        HDROP Get () const noexcept { return _drop; }
        unsigned GetCount () const noexcept { return ::DragQueryFileA (_drop, 0xFFFFFFFF, nullptr, 0); }
        // The path of the i-th dropped file; empty when there is none.
        std::string GetFile (unsigned i) const
        {
            UINT len = ::DragQueryFileA (_drop, i, nullptr, 0);
            if (len == 0)
                return std::string ();
            std::string path (len + 1, '\0');
            len = ::DragQueryFileA (_drop, i, &path [0], len + 1);
            path.resize (len);
            return path;
        }

    private:
        HDROP _drop;
    };
}
