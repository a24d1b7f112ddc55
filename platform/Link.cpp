/*
 * Removes links (reparse points) as themselves, never through what they point to, and removes
 * every link below a folder. RemoveLinksBelow turns the text into a FilePath, which RemoveLinksIn
 * moves down and up in place as it recurses. Each removal goes through RemoveLink, which checks
 * the opened handle's own attributes before marking it for deletion. The public functions never
 * throw and leave the last error at 0.
 */
#include "platform/Link.h"

#include "platform/FileIter.h"
#include "platform/FilePath.h"
#include "platform/Handle.h"

namespace
{
    bool RemoveLinksIn (FilePath & folder)
    {
        bool allGone = true;
        for (EntryIter it (folder.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        {
            if (it.IsLink ())
            {
                // RemoveLink runs before allGone is tested, so one failed link does not stop the
                // removal of the rest.
                allGone = RemoveLink (folder.GetFilePath (it.GetName ())) && allGone;
            }
            else if (it.IsFolder ())
            {
                // DirDown and DirUp must stay paired, since one path object serves the whole walk.
                folder.DirDown (it.GetName ());
                allGone = RemoveLinksIn (folder) && allGone;
                folder.DirUp ();
            }
        }
        return allGone;
    }
}

bool IsLinkAttributes (DWORD attributes) noexcept
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsLink (char const * path) noexcept
{
    bool const link = IsLinkAttributes (::GetFileAttributesA (path));
    ::SetLastError (0);
    return link;
}

bool RemoveLink (char const * path) noexcept
{
    Win::FileHandle link (::CreateFileA (path, DELETE | FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    bool removed = false;
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    // The attributes are read from the handle itself, so what the system actually opened is
    // checked; anything but a reparse point is left alone.
    if (link && ::GetFileInformationByHandleEx (link.Get (), FileAttributeTagInfo, &tag, sizeof (tag)) &&
        IsLinkAttributes (tag.FileAttributes))
    {
        FILE_DISPOSITION_INFO dispose = {};
        dispose.DeleteFile = TRUE;
        removed = ::SetFileInformationByHandle (link.Get (), FileDispositionInfo, &dispose, sizeof (dispose)) != FALSE;
    }
    // Closing the handle carries out the delete; it comes before the last error is cleared.
    link.Reset ();
    ::SetLastError (0);
    return removed;
}

bool RemoveEmptyFolder (char const * path) noexcept
{
    if (IsLink (path))
        return RemoveLink (path);
    bool const removed = ::RemoveDirectoryA (path) != FALSE;
    ::SetLastError (0);
    return removed;
}

bool RemoveLinksBelow (char const * folder) noexcept
{
    bool allGone = false;
    try
    {
        FilePath path (folder);
        allGone = RemoveLinksIn (path);
    }
    catch (...)
    {
        allGone = false;
    }
    ::SetLastError (0);
    return allGone;
}
