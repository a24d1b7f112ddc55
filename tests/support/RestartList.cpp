/*
 * Reads the Session Manager's list of file operations left for the next restart and clears it. The
 * value is split at each NUL into strings, which are then taken in source/target pairs. Each pair
 * becomes the lower-case source, with "rename:" in front when the target is not empty.
 * PendingProductDeletions drops the entries whose last path part is a clone folder name.
 */
#include "support/RestartList.h"

#include <windows.h>

#include <algorithm>

#include "support/CloneCopies.h"
#include "support/ScratchKey.h"

namespace TestKit
{
    char const SessionManagerKey [] = "System\\CurrentControlSet\\Control\\Session Manager";
    char const PendingDeletionsValue [] = "PendingFileRenameOperations";

    namespace
    {
        std::string Lower (std::string text)
        {
            std::transform (text.begin (), text.end (), text.begin (),
                            [] (char c) { return static_cast<char> (::tolower (static_cast<unsigned char> (c))); });
            return text;
        }
    }

    std::vector<std::string> PendingDeletions ()
    {
        DWORD type = 0;
        std::string raw = ReadValue (HKEY_LOCAL_MACHINE, SessionManagerKey, PendingDeletionsValue, &type);
        // A missing key or value leaves type at 0, and a value of another type also gives an empty
        // list.
        if (type != REG_MULTI_SZ)
            return {};
        std::vector<std::string> strings;
        for (size_t at = 0; at < raw.size ();)
        {
            size_t end = raw.find ('\0', at);
            if (end == std::string::npos)
                end = raw.size ();
            strings.push_back (raw.substr (at, end - at));
            at = end + 1;
        }
        // Pairs of source and target; an empty source closes the list.
        std::vector<std::string> deletions;
        // An odd string left over without a target is never read.
        for (size_t i = 0; i + 1 < strings.size () && !strings [i].empty (); i += 2)
        {
            std::string source = strings [i];
            if (source.compare (0, 4, "\\??\\") == 0)
                source.erase (0, 4);
            deletions.push_back ((strings [i + 1].empty () ? "" : "rename:") + Lower (source));
        }
        return deletions;
    }

    std::vector<std::string> PendingProductDeletions ()
    {
        std::vector<std::string> product;
        for (std::string const & item : PendingDeletions ())
            if (!IsCloneFolderName (item.substr (item.find_last_of ('\\') + 1)))
                product.push_back (item);
        return product;
    }

    void ClearPendingDeletions ()
    {
        HKEY key = nullptr;
        // If the key cannot be opened for setting values, nothing happens and no error is
        // reported.
        if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, SessionManagerKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS)
        {
            ::RegDeleteValueA (key, PendingDeletionsValue);
            ::RegCloseKey (key);
        }
    }
}
