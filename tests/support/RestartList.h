#pragma once
// The system's list of deletions for the next restart (the Session Manager's
// PendingFileRenameOperations), read and cleared through the raw registry calls.
#include <string>
#include <vector>

namespace TestKit
{
    // The deletions asked for, in order: each the source path in lower case,
    // "\??\" dropped. A rename (non-empty target) shows as "rename:" and its source.
    std::vector<std::string> PendingDeletions ();
    // The same without the folders of the uninstaller's own copies, which every
    // run leaves to the restart: what remains of the product.
    std::vector<std::string> PendingProductDeletions ();
    // Tests that make the uninstaller leave files for the restart clear the list
    // before and after, so that no later restart of the prefix acts on it.
    void ClearPendingDeletions ();

    extern char const SessionManagerKey [];     // under HKEY_LOCAL_MACHINE
    extern char const PendingDeletionsValue [];
}
