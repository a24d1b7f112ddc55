/*
 * Wraps an owned file handle for opening, truncating, exact reads and writes and positioning, and
 * offers static path calls that delete, copy or unmark read-only files. File holds the handle in a
 * Win::FileHandle. FileIo raises Win::Exception on any failed or short transfer. MappedFile
 * releases its view and mapping before the file itself. The no-throw deletion calls clear the
 * thread's last error, so only their results tell what happened.
 */
#include "platform/File.h"

#include <string>

#include "errors/Exception.h"

namespace
{
    // Setting attributes opens the file once more, which costs about as much
    // as the deletion itself: only a read-only file has anything to clear.
    void ClearReadOnly (char const * path, DWORD attributes) noexcept
    {
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
            ::SetFileAttributesA (path, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
}

void File::Open (char const * path, FileAccess access)
{
    bool const readOnly = access == FileAccess::Read;
    Win::FileHandle h (::CreateFileA (path, readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                                      readOnly ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ, nullptr,
                                      readOnly ? OPEN_EXISTING : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h)
        throw Win::Exception ("File error: Cannot open file", path);
    // OPEN_ALWAYS reports ERROR_ALREADY_EXISTS on success; that is no failure.
    ::SetLastError (0);
    // The handle is taken only once the open has succeeded, so a failed open leaves any file held
    // before still open.
    _h = std::move (h);
}

void File::Empty ()
{
    // Moves to offset 0 and sets the end there, which leaves the position at 0.
    if (::SetFilePointer (_h.Get (), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        throw Win::Exception ("Internal error: Cannot empty file.");
    if (!::SetEndOfFile (_h.Get ()))
        throw Win::Exception ("File error: Cannot empty file -- set EOF failure.");
}

bool File::Exists (char const * path) noexcept
{
    return ::GetFileAttributesA (path) != INVALID_FILE_ATTRIBUTES;
}

void File::MakeReadWrite (char const * path)
{
    DWORD attr = ::GetFileAttributesA (path);
    // A missing path or a file already writable needs no change.
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_READONLY) == 0)
        return;
    if (!::SetFileAttributesA (path, attr & ~FILE_ATTRIBUTE_READONLY))
        throw Win::Exception ("File error: Cannot change file attributes to read-write", path);
}

void File::Delete (char const * path)
{
    if (!Exists (path))
        return;
    // DeleteFileA refuses a read-only file, so its attribute is cleared first; a missing path has
    // already returned without raising.
    MakeReadWrite (path);
    if (!::DeleteFileA (path))
        throw Win::Exception ("File error: Cannot delete file.", path);
}

bool File::DeleteNoEx (char const * path) noexcept
{
    DWORD attr = ::GetFileAttributesA (path);
    if (attr == INVALID_FILE_ATTRIBUTES)
    {
        ::SetLastError (0);
        return true;
    }
    ClearReadOnly (path, attr);
    bool deleted = ::DeleteFileA (path) != FALSE;
    ::SetLastError (0);
    return deleted;
}

DWORD File::TryDelete (char const * path) noexcept
{
    DWORD error = ERROR_SUCCESS;
    DWORD attr = ::GetFileAttributesA (path);
    if (attr == INVALID_FILE_ATTRIBUTES)
    {
        // The attribute query's error is returned as it is, so a missing path gives the not-found
        // codes that IsNotFound tests.
        error = ::GetLastError ();
    }
    else
    {
        ClearReadOnly (path, attr);
        if (!::DeleteFileA (path))
            error = ::GetLastError ();
    }
    ::SetLastError (0);
    return error;
}

bool File::DeleteAtRestart (char const * path) noexcept
{
    // A null new name means delete; the request goes into the registry value
    // PendingFileRenameOperations of the Session Manager.
    bool scheduled = ::MoveFileExA (path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
    ::SetLastError (0);
    return scheduled;
}

void File::Copy (char const * from, char const * to)
{
    if (Exists (to))
        MakeReadWrite (to);
    if (!::CopyFileA (from, to, FALSE))
    {
        // The code is kept before the message is built, so the exception carries the copy's own
        // error.
        DWORD err = ::GetLastError ();
        std::string name;
        // Building the message may run out of memory; the exception is then raised with an empty
        // name but the same code.
        try
        {
            name = std::string ("from: ") + from + "\nto: " + to;
        }
        catch (...)
        {
        }
        throw Win::Exception ("Cannot copy file", name.c_str (), err);
    }
}

void FileIo::Read (void * buf, DWORD count)
{
    DWORD got = 0;
    if (!::ReadFile (_h.Get (), buf, count, &got, nullptr))
        throw Win::Exception ("Corrupt file: Cannot read from file.");
    // A read that succeeds with fewer bytes means the file ended first.
    if (got != count)
        throw Win::Exception ("Corrupt file: Attempt to read past end-of-file.");
}

void FileIo::Write (void const * buf, DWORD count)
{
    DWORD put = 0;
    if (!::WriteFile (_h.Get (), buf, count, &put, nullptr) || put != count)
        throw Win::Exception ("Internal error: Cannot write to file.");
}

DWORD FileIo::Seek (LONG offset, DWORD method, char const * failure)
{
    // SetFilePointer's failure value is also a valid low part of a position:
    // only the last error tells them apart, so clear it first.
    ::SetLastError (0);
    DWORD pos = ::SetFilePointer (_h.Get (), offset, nullptr, method);
    if (pos != INVALID_SET_FILE_POINTER)
        return pos;
    DWORD err = ::GetLastError ();
    // This error is handed back as INVALID_SET_FILE_POINTER with the last error cleared; any other
    // raises with the caller's message and the code.
    if (err == ERROR_HANDLE_EOF)
    {
        ::SetLastError (0);
        return INVALID_SET_FILE_POINTER;
    }
    throw Win::Exception (failure, nullptr, err);
}

DWORD FileIo::GetPosition ()
{
    return Seek (0, FILE_CURRENT, "Internal error: Cannot get file position.");
}

DWORD FileIo::SetPosition (DWORD offset)
{
    return Seek (static_cast<LONG> (offset), FILE_BEGIN, "Internal error: Cannot set file position.");
}

void MappedFile::Close () noexcept
{
    if (!IsOpen ())
        return;
    // The view is unmapped before its mapping and the file handle are closed, the reverse of the
    // order they were made.
    _view.Reset ();
    _mapping.Reset ();
    File::Close ();
}
