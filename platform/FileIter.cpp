#include "platform/FileIter.h"

#include <cstring>

#include "errors/Exception.h"

bool FindListing::Next () noexcept
{
    if (!::FindNextFileA (_find.Get (), &_data))
    {
        _atEnd = true;
        ::SetLastError (0);
    }
    return !_atEnd;
}

FileIter::FileIter (char const * pattern)
{
    _find.Reset (::FindFirstFileA (pattern, &_data));
    if (!_find)
    {
        if (::GetLastError () != ERROR_FILE_NOT_FOUND)
            throw Win::Exception ("Cannot list files.", pattern);
        ::SetLastError (0);
        _atEnd = true;
        return;
    }
    // Only the leading dot entries are passed over ("." and "..", as the system lists them first).
    while (!_atEnd && _data.cFileName [0] == '.')
        Next ();
}

FolderIter::FolderIter (char const * pattern)
{
    _find.Reset (::FindFirstFileA (pattern, &_data));
    if (!_find)
        throw Win::Exception ("Cannot list folders.", pattern);
    if (IsFolder () && std::strcmp (GetName (), ".") != 0)
        return;
    while (Next ())
    {
        if (IsFolder () && std::strcmp (GetName (), "..") != 0)
            return;
    }
}

void FolderIter::Advance () noexcept
{
    while (Next ())
    {
        if (IsFolder ())
            return;
    }
}
