#pragma once
// Owned file handles, their I/O, and path operations on files.
#include <windows.h>

#include "platform/Handle.h"

// How a file is opened: for reading only (an existing file; others may go on
// reading and writing it), or for reading and writing (created when missing).
enum class FileAccess { Read, ReadWrite };

class File
{
public:
    File () = default;
    File (File const &) = delete;
    File & operator= (File const &) = delete;

    // Read and write access, reading shared; a missing file is created empty.
    void Open (char const * path) { Open (path, FileAccess::ReadWrite); }
    // FileAccess::Read opens an existing file only, creates nothing, and shares
    // reading and writing: a program that holds the file open for writing (as
    // the product holds its database files) neither stops the open nor is
    // stopped by it. A missing file raises like any other failure.
    void Open (char const * path, FileAccess access);
    void Close () noexcept { _h.Reset (); }
    bool IsOpen () const noexcept { return _h.IsValid (); }
    HANDLE GetHandle () const noexcept { return _h.Get (); }
    // Truncates to length 0.
    void Empty ();
    // All ones when the system cannot tell.
    DWORD GetSize () const noexcept { return ::GetFileSize (_h.Get (), nullptr); }

    static bool Exists (char const * path) noexcept;
    static void MakeReadWrite (char const * path);
    static void Delete (char const * path);
    // Never throws; a missing path counts as deleted. The last error is 0 afterwards.
    static bool DeleteNoEx (char const * path) noexcept;
    // Deletes a file, its read-only attribute cleared first, and tells how it
    // went: 0 when it was deleted, ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
    // when there was nothing to delete, else the system's error code. Never
    // throws; the last error is 0 afterwards.
    static DWORD TryDelete (char const * path) noexcept;
    static bool IsNotFound (DWORD error) noexcept
    {
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    static void Copy (char const * from, char const * to);
    // Asks the system to delete a file, or an empty folder, at the next restart
    // (MOVEFILE_DELAY_UNTIL_REBOOT; requests are carried out in the order made).
    // Never throws; false when the system refuses, as it does without
    // administrator rights. The last error is 0 afterwards.
    static bool DeleteAtRestart (char const * path) noexcept;

protected:
    Win::FileHandle _h;
};

class FileIo : public File
{
public:
    // Exactly count bytes, or an exception.
    void Read (void * buf, DWORD count);
    void Write (void const * buf, DWORD count);
    // INVALID_SET_FILE_POINTER when the system answers with its end-of-file error.
    DWORD GetPosition ();
    DWORD SetPosition (DWORD offset);

private:
    DWORD Seek (LONG offset, DWORD method, char const * failure);
};

class MappedFile : public File
{
public:
    MappedFile () = default;
    ~MappedFile () { Close (); }
    void Close () noexcept;

private:
    Win::KernelHandle _mapping;
    Win::MappedView _view;
};
