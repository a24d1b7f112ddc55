/*
 * Checks whether a folder has entries by counting through two listings, and deletes a
 * null-terminated list of named files, reusing one FilePath for every name.
 */
#include "platform/Folder.h"

#include "platform/File.h"
#include "platform/FileIter.h"

bool IsFolderEmpty (FilePath const & folder)
{
    FilePath path (folder);
    unsigned count = 0;
    for (FolderIter it (path.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
    {
        char const * name = it.GetName ();
        // The folder listing may report ".."; names beginning with two dots are skipped.
        if (!(name [0] == '.' && name [1] == '.'))
            ++count;
    }
    for (FileIter it (path.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        ++count;
    return count == 0;
}

void DeleteListedFiles (char const * const * names, FilePath const & folder) noexcept
{
    FilePath path (folder);
    try
    {
        for (; *names != nullptr; ++names)
            File::DeleteNoEx (path.GetFilePath (*names));
    }
    catch (...)
    {
        ::SetLastError (0); // composing a path may run out of memory; the step goes on
    }
}
