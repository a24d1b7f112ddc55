#pragma once
// One small owner for every kind of system handle, so that nothing is ever
// closed by hand. A traits class names the handle type, its "no handle" value
// and the call that releases it.
#include <windows.h>

namespace Win
{
    template <class Traits>
    class Unique
    {
    public:
        using pointer = typename Traits::pointer;

        Unique () noexcept : _h (Traits::Invalid ()) {}
        explicit Unique (pointer h) noexcept : _h (h) {}
        ~Unique () { Reset (); }
        Unique (Unique && other) noexcept : _h (other.Release ()) {}
        Unique & operator= (Unique && other) noexcept
        {
            if (this != &other)
                Reset (other.Release ());
            return *this;
        }
        Unique (Unique const &) = delete;
        Unique & operator= (Unique const &) = delete;

        pointer Get () const noexcept { return _h; }
        bool IsValid () const noexcept { return _h != Traits::Invalid (); }
        explicit operator bool () const noexcept { return IsValid (); }

        pointer Release () noexcept
        {
            pointer h = _h;
            _h = Traits::Invalid ();
            return h;
        }
        void Reset (pointer h = Traits::Invalid ()) noexcept
        {
            if (IsValid ())
                Traits::Close (_h);
            _h = h;
        }
        // For out-parameters of system calls: releases what was held first.
        pointer * Put () noexcept
        {
            Reset ();
            return &_h;
        }

    private:
        pointer _h;
    };

    // Kernel objects whose "no handle" value is null: processes, threads, mutexes, mappings.
    struct KernelHandleTraits
    {
        using pointer = HANDLE;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer h) noexcept { ::CloseHandle (h); }
    };
    // Files, whose "no handle" value is INVALID_HANDLE_VALUE.
    struct FileHandleTraits
    {
        using pointer = HANDLE;
        static pointer Invalid () noexcept { return INVALID_HANDLE_VALUE; }
        static void Close (pointer h) noexcept { ::CloseHandle (h); }
    };
    struct FindHandleTraits
    {
        using pointer = HANDLE;
        static pointer Invalid () noexcept { return INVALID_HANDLE_VALUE; }
        static void Close (pointer h) noexcept { ::FindClose (h); }
    };
    struct RegKeyTraits
    {
        using pointer = HKEY;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer h) noexcept { ::RegCloseKey (h); }
    };
    struct IconTraits
    {
        using pointer = HICON;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer h) noexcept { ::DestroyIcon (h); }
    };
    struct BitmapTraits
    {
        using pointer = HBITMAP;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer h) noexcept { ::DeleteObject (h); }
    };
    struct ViewTraits
    {
        using pointer = void *;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer p) noexcept { ::UnmapViewOfFile (p); }
    };

    using KernelHandle = Unique<KernelHandleTraits>;
    using FileHandle = Unique<FileHandleTraits>;
    using FindHandle = Unique<FindHandleTraits>;
    using RegKeyHandle = Unique<RegKeyTraits>;
    using IconHandle = Unique<IconTraits>;
    using BitmapHandle = Unique<BitmapTraits>;
    using MappedView = Unique<ViewTraits>;
}
