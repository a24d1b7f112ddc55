#pragma once
// Clone mode: the work of Clone.exe. It waits until the uninstaller that started
// it has ended, deletes Uninstall.exe from the program folder and removes the
// folder when it is empty. It shows nothing. While a product key or the
// Uninstall entry still names the folder, the uninstall is not finished, and
// Uninstall.exe stays for the next run.
#include <windows.h>

#include "platform/FilePath.h"
#include "platform/Handle.h"

class CloneJob
{
public:
    // handleText: the parent's process handle, read with automatic base ("0x..." is hex);
    // folderText: the program folder ("C:" and "C:\" both stand for the root of drive C).
    CloneJob (char const * handleText, char const * folderText);

    void Run ();

    // How long Uninstall.exe may still be in use by another process.
    enum : DWORD { StillRunningWaitMs = 10000 };

    // Pure: the handle value of a token, as clone mode reads it.
    static HANDLE ParseHandle (char const * text);
    // Pure: the negative values (-1 this process, -2 this thread, ...), however
    // written: "-1", "4294967295" and "0xFFFFFFFF" all read as -1 in 32 bits.
    static bool IsPseudoHandle (HANDLE value);

private:
    // True only when the handle is a process handle of another process, and
    // that process has ended: a program started by hand with some argument
    // must not delete anything, nor wait for itself forever.
    bool WaitForParent ();
    // Deletes Uninstall.exe; while another process still runs it, tries again
    // for a bounded time. The uninstaller that started the clone may have been
    // started by a run of its own that waits for it to end and so ends a
    // moment after it: the run that asked for administrator rights.
    void DeleteUninstaller ();
    // A product key or the Uninstall entry names the program folder.
    bool IsStillInstalled ();

    HANDLE _token;                // as read; not ours until it proves to be a process handle
    Win::KernelHandle _parent;    // the verified parent handle, closed after the wait
    FilePath _programFolder;
};

// Pure: clone mode is chosen by an argument after the program's name that is
// not an option. Options begin with "/": the clone's handle token never does.
bool IsCloneCommandLine (int argc, char ** argv) noexcept;

// Runs clone mode on the run time's tokens; always returns 0.
int RunCloneMode (int argc, char ** argv);
