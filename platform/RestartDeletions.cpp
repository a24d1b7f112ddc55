/*
 * Reads the Session Manager's pending list from HKEY_LOCAL_MACHINE in its wide form and splits it
 * into the paths marked for deletion. ReadList fetches the raw REG_MULTI_SZ text,
 * ParseRestartDeletions walks its pairs of source and target, and PendingRestartDeletions joins
 * the two; IsListed then matches one path against the result.
 */
#include "platform/RestartDeletions.h"

#include <windows.h>

#include <algorithm>

#include "platform/AnsiText.h"
#include "platform/Handle.h"
#include "platform/PathName.h"

namespace
{
    wchar_t const SessionManager [] = L"System\\CurrentControlSet\\Control\\Session Manager";
    wchar_t const PendingValue [] = L"PendingFileRenameOperations";
    // The system's own prefix of the paths it keeps, before the drive letter.
    wchar_t const NtPrefix [] = L"\\??\\";

    // The whole value as UTF-16, whatever the ANSI code page: the list names
    // files in any script.
    std::vector<wchar_t> ReadList ()
    {
        Win::RegKeyHandle key;
        if (::RegOpenKeyExW (HKEY_LOCAL_MACHINE, SessionManager, 0, KEY_QUERY_VALUE, key.Put ()) != ERROR_SUCCESS)
            return {};
        // The list may grow between the two calls: a few tries.
        for (int tries = 0; tries < 4; ++tries)
        {
            DWORD type = 0;
            DWORD size = 0;
            if (::RegQueryValueExW (key.Get (), PendingValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
                type != REG_MULTI_SZ)
                return {};
            // One element beyond the reported size, zero-filled, so the text ends in a zero even
            // when the stored value lacks its final terminator; the second query is offered the
            // whole buffer.
            std::vector<wchar_t> text (size / sizeof (wchar_t) + 1, L'\0');
            DWORD got = static_cast<DWORD> (text.size () * sizeof (wchar_t));
            LONG result = ::RegQueryValueExW (key.Get (), PendingValue, nullptr, &type,
                                              reinterpret_cast<BYTE *> (text.data ()), &got);
            if (result == ERROR_SUCCESS)
            {
                // got counts bytes: a 12-byte value leaves 6 characters, and the spare element is
                // dropped.
                text.resize (got / sizeof (wchar_t));
                return text;
            }
            // ERROR_MORE_DATA means the value grew after the size query; the loop asks for the
            // size again.
            if (result != ERROR_MORE_DATA)
                return {};
        }
        return {};
    }
}

std::vector<std::string> ParseRestartDeletions (wchar_t const * text, std::size_t length)
{
    std::vector<std::string> deletions;
    std::vector<wchar_t> source;
    std::size_t at = 0;
    while (at < length && text [at] != L'\0')
    {
        std::size_t end = at;
        while (end < length && text [end] != L'\0')
            ++end;
        source.assign (text + at, text + end);
        source.push_back (L'\0');
        // The target follows; only an empty one is a deletion.
        at = end + 1;
        // A source at the very end of the text, with no target after it, also counts as a
        // deletion.
        bool const deletion = at >= length || text [at] == L'\0';
        while (at < length && text [at] != L'\0')
            ++at;
        // Steps past the target's zero: for "A", "B" starting at 0, at ends at 4, the start of the
        // next pair.
        ++at;
        if (!deletion)
            continue;
        std::size_t skip = 0;
        if (source.size () > 4 && std::equal (source.begin (), source.begin () + 4, NtPrefix))
            skip = 4;
        std::string path = ToAnsi (source.data () + skip);
        if (!path.empty ())
            deletions.push_back (path);
    }
    return deletions;
}

std::vector<std::string> PendingRestartDeletions ()
{
    std::vector<wchar_t> const text = ReadList ();
    std::vector<std::string> paths = ParseRestartDeletions (text.data (), text.size ());
    ::SetLastError (0);
    return paths;
}

bool IsListed (std::vector<std::string> const & list, std::string const & path)
{
    for (std::string const & listed : list)
    {
        if (IsSamePath (listed, path))
            return true;
    }
    return false;
}
