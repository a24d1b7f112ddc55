#pragma once
// Self-removal: a copy of this program, Clone.exe in the temporary folder,
// started suspended with an inherited handle of this process and an inherited
// delete-on-close handle of its own file. Once resumed, it waits for this
// process to end, deletes Uninstall.exe and the emptied program folder, and the
// system deletes Clone.exe when the clone ends.
#include <windows.h>

#include <string>

#include "platform/FilePath.h"
#include "platform/Handle.h"
#include "platform/TempPath.h"

// The clone's command line: "0x" + the handle as 8 upper-case hex digits, a blank,
// and the program folder in double quotes. A drive root goes without its backslash
// ("C:"), since a backslash before the closing quote would swallow the quote.
std::string CloneCommandLine (HANDLE parent, FilePath const & programFolder);

class CloneProcess
{
public:
    // Reads the program folder from the product's registry key.
    CloneProcess ();
    // Resumes the clone when one was created, also while an exception passes.
    ~CloneProcess ();
    CloneProcess (CloneProcess const &) = delete;
    CloneProcess & operator= (CloneProcess const &) = delete;

    // Copies, opens and starts the clone suspended. Without an Uninstall.exe in
    // the program folder there is nothing to remove: no clone is made.
    void Start ();
    bool IsCreated () const noexcept { return _created; }

private:
    // Closing the delete-on-close handle first lets the copy go even while open.
    void DeleteCopy (char const * copyPath);

    FilePath _programFolder;
    TempPath _tempFolder;
    Win::FileHandle _copy;          // Clone.exe, delete-on-close, inherited by the clone
    Win::KernelHandle _self;        // this process, for waiting and querying, inherited by the clone
    Win::KernelHandle _cloneProcess;
    Win::KernelHandle _cloneThread;
    bool _created = false;
};
