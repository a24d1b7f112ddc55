#pragma once
// The uninstaller's copies of itself: each run makes a folder "Vantrel-" and 32
// hexadecimal digits in the temporary folder and copies itself there as Clone.exe.
#include <windows.h>

#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace TestKit
{
    inline std::string TempFolder ()
    {
        char temp [MAX_PATH * 3 + 1] = "";
        DWORD len = ::GetTempPathA (sizeof (temp), temp);
        std::string text (temp, len < sizeof (temp) ? len : 0);
        if (!text.empty () && text.back () == '\\')
            text.pop_back ();
        return text;
    }

    // "Vantrel-" and 32 hexadecimal digits, in any case (the restart list gives lower case).
    inline bool IsCloneFolderName (std::string const & name)
    {
        return name.size () == 8 + 32 && ::CompareStringA (LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str (), 8,
                                                           "Vantrel-", 8) == CSTR_EQUAL &&
               name.find_first_not_of ("0123456789abcdefABCDEF", 8) == std::string::npos;
    }

    // The copies' folders now in the temporary folder, empty ones included.
    inline std::vector<std::string> CloneFolders ()
    {
        std::string const temp = TempFolder ();
        std::vector<std::string> folders;
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA ((temp + "\\Vantrel-*").c_str (), &fd);
        if (h == INVALID_HANDLE_VALUE)
            return folders;
        do
        {
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && IsCloneFolderName (fd.cFileName))
                folders.push_back (temp + "\\" + fd.cFileName);
        } while (::FindNextFileA (h, &fd));
        ::FindClose (h);
        return folders;
    }

    inline std::vector<std::string> CloneCopies ()
    {
        std::vector<std::string> copies;
        for (std::string const & folder : CloneFolders ())
            if (PathExists (folder + "\\Clone.exe"))
                copies.push_back (folder + "\\Clone.exe");
        return copies;
    }

    inline bool WaitUntilNoCloneCopies (DWORD ms)
    {
        for (DWORD waited = 0; waited < ms && !CloneCopies ().empty (); waited += 100)
            ::Sleep (100);
        return CloneCopies ().empty ();
    }

    // Removes the emptied folders (a real system does so at its next restart).
    inline void RemoveEmptyCloneFolders ()
    {
        for (std::string const & folder : CloneFolders ())
            ::RemoveDirectoryA (folder.c_str ());
    }
}
