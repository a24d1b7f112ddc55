#pragma once
// Special shell folders (desktop, start-up group, Start-menu programs) and the
// shell's silent delete. COM must be initialised on the calling thread.
#include <windows.h>
#include <shlobj.h>

#include "platform/FilePath.h"
#include "platform/PathShape.h"
#include "platform/ShellPtr.h"

// One special folder, resolved to its item-ID list. The all-users folder is
// taken whenever the system has one; the fallback only when it has none.
class ShellFolder
{
public:
    enum { NoFallback = -1 };

    // Raises "Couldn't access shell folder" naming the folder (the fallback's, when there is one).
    ShellFolder (int folderId, int fallbackId);
    ~ShellFolder ();
    ShellFolder (ShellFolder const &) = delete;
    ShellFolder & operator= (ShellFolder const &) = delete;

    // False, and path untouched, for a folder without a file-system path.
    bool GetPath (FilePath & path) const noexcept;

private:
    LPITEMIDLIST _idList = nullptr;
    Win::ComPtr<IMalloc> _malloc;
};

// The name of a special folder for messages; null for an id we do not know.
char const * SpecialFolderDescription (int csidl) noexcept;

// Deletes a file, or a folder with everything below it, without any dialog and
// without the Recycle Bin. Deletes the canonical form of the path, and refuses
// (false) what ResolveDeletionTarget refuses. The shell's delete is not
// trusted with links (under Wine it deletes what they point to): a path that
// is a link is removed as a link, and every link below a folder is removed
// first; when one of them stays, nothing else is deleted (false). True only
// when the shell reports complete success.
bool ShellDelete (HWND owner, char const * path) noexcept;

// Test seam: how a special folder's item-ID list is looked up. Only tests
// replace it, to play systems that cannot be set up here (no all-users
// folders, a Programs folder without a file-system path). Null restores the system's.
using SpecialFolderLookup = HRESULT (WINAPI *) (HWND, int, LPITEMIDLIST *);
void SetSpecialFolderLookupForTest (SpecialFolderLookup lookup) noexcept;
