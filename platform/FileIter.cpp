/*
 * Lists a folder through the wide find calls, with FindListing holding the current entry and its
 * name converted to the ANSI code page. Each iterator's constructor calls First and then passes
 * over entries it does not report: FileIter only leading names beginning with a dot, EntryIter
 * every "." and "..", FolderIter the entries before its first folder. Next sets _atEnd when the
 * system has nothing more.
 */
#include "platform/FileIter.h"

#include <cstring>

#include "errors/Exception.h"
#include "platform/AnsiText.h"

bool FindListing::First (char const * pattern)
{
    std::vector<wchar_t> const widePattern = ToWide (pattern);
    if (widePattern.empty ())
        return false;
    _find.Reset (::FindFirstFileW (widePattern.data (), &_data));
    if (!_find)
        return false;
    TakeName ();
    return true;
}

bool FindListing::Next () noexcept
{
    if (!::FindNextFileW (_find.Get (), &_data))
    {
        _atEnd = true;
        ::SetLastError (0);
    }
    else
    {
        TakeName ();
    }
    return !_atEnd;
}

void FindListing::TakeName () noexcept
{
    // When the conversion fails, as when the name does not fit, the name is left empty rather than
    // partly written.
    if (::WideCharToMultiByte (CP_ACP, 0, _data.cFileName, -1, _name, sizeof (_name), nullptr, nullptr) == 0)
        _name [0] = '\0';
}

FileIter::FileIter (char const * pattern)
{
    if (!First (pattern))
    {
        // ERROR_FILE_NOT_FOUND means the pattern matched nothing, which gives an empty listing
        // instead of an error.
        if (::GetLastError () != ERROR_FILE_NOT_FOUND)
            throw Win::Exception ("Cannot list files.", pattern);
        ::SetLastError (0);
        _atEnd = true;
        return;
    }
    // Only the leading dot entries are passed over ("." and "..", as the system lists them first).
    while (!_atEnd && GetName () [0] == '.')
        Next ();
}

EntryIter::EntryIter (char const * pattern)
{
    if (!First (pattern))
    {
        if (::GetLastError () != ERROR_FILE_NOT_FOUND)
            throw Win::Exception ("Cannot list files.", pattern);
        ::SetLastError (0);
        _atEnd = true;
        return;
    }
    PassDotEntries ();
}

void EntryIter::Advance () noexcept
{
    Next ();
    PassDotEntries ();
}

void EntryIter::PassDotEntries () noexcept
{
    while (!_atEnd && (std::strcmp (GetName (), ".") == 0 || std::strcmp (GetName (), "..") == 0))
        Next ();
}

FolderIter::FolderIter (char const * pattern)
{
    if (!First (pattern))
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
