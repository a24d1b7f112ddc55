/*
 * Finds folders under the temporary folder whose names fit the copy-folder pattern, and removes
 * each one that is empty or holds only a Clone.exe that can be deleted. Matching names are
 * collected first and swept afterwards, so the listing is never changed while it is being read.
 * Every failure, whether of listing or otherwise, is swallowed, and the last error is cleared
 * before returning.
 */
#include "uninstall/CleanRoomSweep.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/File.h"
#include "platform/FileIter.h"
#include "platform/FilePath.h"
#include "platform/TempPath.h"
#include "uninstall/CloneProcess.h"

namespace
{
    char const CopyName [] = "Clone.exe";

    bool IsHexDigit (char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }

    bool IsLink (FindListing const & entry)
    {
        return (entry.GetAttributes () & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

    bool IsDotEntry (char const * name)
    {
        return std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0;
    }

    // Empties the folder when it holds at most a Clone.exe, a plain file, and
    // then removes it. Anything else inside, or a copy still held, keeps it.
    void SweepOne (FilePath & room)
    {
        bool hasCopy = false;
        for (FileIter it (room.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        {
            if (IsDotEntry (it.GetName ()))
                continue;
            // A single unexpected entry ends the work on this folder before Clone.exe is touched;
            // the name comparison ignores case, so CLONE.EXE also counts.
            if (it.IsFolder () || IsLink (it) || ::lstrcmpiA (it.GetName (), CopyName) != 0)
                return;
            hasCopy = true;
        }
        // A folder without Clone.exe goes straight to removal; when deleting the copy fails, as it
        // does while a running clone holds it open, the folder is kept.
        if (hasCopy && File::TryDelete (room.GetFilePath (CopyName)) != ERROR_SUCCESS)
            return;
        ::RemoveDirectoryA (room.GetDir ());
    }
}

bool IsCleanRoomName (char const * name) noexcept
{
    std::size_t const prefix = std::strlen (CloneProcess::CopyFolderPrefix);
    // Example: with the eight-character prefix, a valid name is 40 characters long; the prefix is
    // compared under the invariant locale ignoring case, and the remaining 32 must be hex digits.
    if (std::strlen (name) != prefix + 32 ||
        ::CompareStringA (LOCALE_INVARIANT, NORM_IGNORECASE, name, static_cast<int> (prefix),
                          CloneProcess::CopyFolderPrefix, static_cast<int> (prefix)) != CSTR_EQUAL)
        return false;
    for (std::size_t i = prefix; i < prefix + 32; ++i)
    {
        if (!IsHexDigit (name [i]))
            return false;
    }
    return true;
}

void SweepCleanRooms () noexcept
{
    try
    {
        TempPath temp;
        if (temp.IsEmpty ())
            return;
        std::string const pattern = temp.GetFilePath ((std::string (CloneProcess::CopyFolderPrefix) + "*").c_str ());
        std::vector<std::string> rooms;
        for (FileIter it (pattern.c_str ()); !it.AtEnd (); it.Advance ())
        {
            if (it.IsFolder () && !IsLink (it) && IsCleanRoomName (it.GetName ()))
                rooms.push_back (it.GetName ());
        }
        for (std::string const & name : rooms)
        {
            FilePath room (temp);
            room.DirDown (name.c_str ());
            try
            {
                SweepOne (room);
            }
            catch (...)
            {
                // A folder that cannot be listed is left alone.
            }
        }
    }
    catch (...)
    {
        // No temporary folder to look at: nothing to sweep.
    }
    ::SetLastError (0);
}
