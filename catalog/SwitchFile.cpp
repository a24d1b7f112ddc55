/*
 * Reads and writes the three-byte switch file. Read checks the switch byte and an optional mark
 * byte, and Write stores the switch, the mark and the reserved zero, then flushes. Create starts a
 * new file that names the first data file. Each of them leaves the file pointer at offset 0, so
 * the next Read or Write starts there.
 */
#include "catalog/SwitchFile.h"

#include "platform/FilePath.h"
#include "errors/Exception.h"

char const SwitchFile::FileName [] = "switch.bin";

void SwitchFile::Read (char const * path, FileAccess access)
{
    Open (path, access);
    unsigned char byte = 0;
    DWORD got = 0;
    if (!::ReadFile (_h.Get (), &byte, 1, &got, nullptr) || got != 1)
        throw Win::Exception ("Database error: Cannot read switch file");
    // Any byte other than the two known values is refused, so a damaged file never picks a data
    // file.
    if (byte != Data1Current && byte != Data2Current)
        throw Win::Exception ("Database error: Switch file corrupt");
    _switch = byte;

    // A file that ends after the switch byte carries the plain mark.
    got = 0;
    if (::ReadFile (_h.Get (), &byte, 1, &got, nullptr) && got == 1)
    {
        if (byte != MarkPlain && byte != MarkOther)
            throw Win::Exception ("Database error: Switch file corrupt");
        _mark = byte;
    }
    else
    {
        _mark = MarkPlain;
        ::SetLastError (0);
    }
    Rewind ();
}

void SwitchFile::Write ()
{
    unsigned char bytes [3] = { static_cast<unsigned char> (_switch), static_cast<unsigned char> (_mark),
                                static_cast<unsigned char> (Reserved) };
    DWORD put = 0;
    if (!::WriteFile (_h.Get (), bytes, sizeof (bytes), &put, nullptr) || put != sizeof (bytes))
        throw Win::Exception ("Database error: Transaction commit failure - Cannot write to switch file");
    // The flush must succeed for the commit to count, since this write is what makes the other
    // data file current.
    if (!::FlushFileBuffers (_h.Get ()))
        throw Win::Exception ("Database error: Transaction commit failure - Cannot flush switch file");
    Rewind ();
}

void SwitchFile::Create (char const * folder)
{
    _switch = Data1Current;
    _mark = MarkPlain;
    FilePath path (folder);
    Open (path.GetFilePath (FileName));
    Write ();
}

void SwitchFile::Rewind ()
{
    if (::SetFilePointer (_h.Get (), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        throw Win::Exception ("Database error: Cannot rewind switch file");
}
