/*
 * Copies the screen pixels under a window's rectangle into a memory bitmap, reads them back as
 * 24-bit rows and writes a .bmp file. Three small owner structs release the screen DC, delete the
 * memory DC and delete the bitmap on every return path. They are destroyed in reverse order:
 * bitmap first, then memory DC, then screen DC. Anything covering the window on screen ends up in
 * the picture.
 */
#include "WindowShot.h"

#include <vector>

namespace
{
    // Owners of the GDI objects of one capture.
    struct ScreenDc
    {
        HDC dc = ::GetDC (nullptr);
        ~ScreenDc () { ::ReleaseDC (nullptr, dc); }
    };
    struct MemoryDc
    {
        HDC dc;
        explicit MemoryDc (HDC compatible) : dc (::CreateCompatibleDC (compatible)) {}
        ~MemoryDc () { ::DeleteDC (dc); }
    };
    struct Bitmap
    {
        HBITMAP bitmap;
        Bitmap (HDC dc, int cx, int cy) : bitmap (::CreateCompatibleBitmap (dc, cx, cy)) {}
        ~Bitmap () { ::DeleteObject (bitmap); }
    };
}

bool SaveWindowShot (HWND window, char const * bmpPath)
{
    RECT r;
    if (!::GetWindowRect (window, &r))
        return false;
    int const cx = r.right - r.left;
    int const cy = r.bottom - r.top;
    if (cx <= 0 || cy <= 0)
        return false;

    ScreenDc screen;
    MemoryDc memory (screen.dc);
    Bitmap bitmap (screen.dc, cx, cy);
    // Constructors cannot report failure, so all three handles are checked once they exist.
    if (screen.dc == nullptr || memory.dc == nullptr || bitmap.bitmap == nullptr)
        return false;
    HGDIOBJ old = ::SelectObject (memory.dc, bitmap.bitmap);
    // What the screen shows where the window is. (A window of another process
    // cannot be asked to paint into our memory: the screen is what there is.)
    BOOL copied = ::BitBlt (memory.dc, 0, 0, cx, cy, screen.dc, r.left, r.top, SRCCOPY);
    ::SelectObject (memory.dc, old);
    if (!copied)
        return false;

    BITMAPINFOHEADER info = {};
    info.biSize = sizeof (info);
    info.biWidth = cx;
    info.biHeight = cy;   // bottom-up, as .bmp files store rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Each row is padded to a multiple of four bytes: a width of 101 gives 303 bytes, rounded up
    // to 304.
    DWORD const stride = (static_cast<DWORD> (cx) * 3 + 3) & ~3u;
    std::vector<BYTE> pixels (stride * static_cast<DWORD> (cy));
    if (::GetDIBits (memory.dc, bitmap.bitmap, 0, static_cast<UINT> (cy), pixels.data (),
                     reinterpret_cast<BITMAPINFO *> (&info), DIB_RGB_COLORS) == 0)
        return false;

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // Pixel data starts right after the two headers: 14 plus 40 bytes, so 54.
    file.bfOffBits = sizeof (file) + sizeof (info);
    file.bfSize = file.bfOffBits + static_cast<DWORD> (pixels.size ());
    HANDLE h = ::CreateFileA (bmpPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Stops at the first failed write. The handle is closed either way, and a partly written file
    // is left in place.
    bool ok = ::WriteFile (h, &file, sizeof (file), &written, nullptr) &&
              ::WriteFile (h, &info, sizeof (info), &written, nullptr) &&
              ::WriteFile (h, pixels.data (), static_cast<DWORD> (pixels.size ()), &written, nullptr);
    ::CloseHandle (h);
    return ok;
}
