#pragma once
// Clone mode: the work of Clone.exe. It waits until the uninstaller that started
// it has ended, deletes Uninstall.exe from the program folder and removes the
// folder when it is empty. It shows nothing.
#include <windows.h>

#include "platform/FilePath.h"
#include "platform/Handle.h"

class CloneJob
{
public:
    // handleText: the parent's process handle, read with automatic base ("0x..." is hex);
    // folderText: the program folder ("C:" stands for the root of drive C).
    CloneJob (char const * handleText, char const * folderText);

    void Run ();

    // Pure: the handle value of a token, as clone mode reads it.
    static HANDLE ParseHandle (char const * text);

private:
    // True only when the handle is a process handle whose process has ended:
    // a program started by hand with some argument must not delete anything.
    bool WaitForParent ();

    Win::KernelHandle _parent;
    FilePath _programFolder;
};

// Runs clone mode on the run time's tokens; always returns 0.
int RunCloneMode (int argc, char ** argv);
