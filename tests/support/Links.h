#pragma once
// Folder links (symbolic links to folders) for tests of walks that must never
// follow one. Wine's CreateSymbolicLink reports success and makes nothing, so
// under Wine the link is made on the Unix side (ln -s): Windows programs then
// see a folder with the reparse-point attribute, as on Windows.
#include <string>

namespace TestKit
{
    // Makes link point to the folder target; true when the link shows as a reparse point.
    bool MakeFolderLink (std::string const & link, std::string const & target);
    // Removes the link itself, never what it points to. Under Wine the removal
    // calls of Windows programs act on the link's target, so this goes through
    // the Unix side too.
    void RemoveLink (std::string const & link);
    bool IsLink (std::string const & path);
    // Removes every link below folder on the Unix side, those that point
    // nowhere included (Windows programs under Wine cannot see them). False
    // where there is no Unix side.
    bool RemoveLinksBelow (std::string const & folder);
}
