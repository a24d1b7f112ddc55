#pragma once
// Self-removal: a copy of this program, Clone.exe, started suspended with an
// inherited handle of this process and an inherited delete-on-close handle of
// its own file. Once resumed, it waits for this process to end, deletes
// Uninstall.exe and the emptied program folder, and the system deletes
// Clone.exe when the clone ends.
//
// The copy goes into a folder of its own that each run creates under the
// temporary folder, with a random name and access for SYSTEM and the
// administrators only (and the current user, when this run is not elevated):
// nobody can plant or swap the program (or a DLL beside it) that an elevated
// uninstaller starts, and a copy still held by a clone of an earlier run is
// never in the way. The emptied folder is scheduled
// for removal at the next restart where the system allows it.
//
// Until it is let go, the clone belongs to a job that ends it when the job's
// last handle closes: an uninstaller ended from outside (a crash, the Task
// Manager) takes its suspended clone with it, instead of leaving a process
// that waits for ever and holds its copy.
#include <windows.h>

#include <string>

#include "platform/FilePath.h"
#include "platform/Handle.h"
#include "platform/TempPath.h"

// The clone's command line: "0x" + the handle as 8 upper-case hex digits, a blank,
// and the program folder in double quotes: its canonical form (absolute, no dot
// segments, no trailing separator but a drive root's), quoted by the standard
// rules, so that the clone gets exactly that folder as its second token
// whatever the registry's text looked like.
std::string CloneCommandLine (HANDLE parent, FilePath const & programFolder);

class CloneProcess
{
public:
    // Reads the program folder from the product's registry key.
    CloneProcess ();
    // Lets the clone go when one was created, also while an exception passes.
    ~CloneProcess ();
    CloneProcess (CloneProcess const &) = delete;
    CloneProcess & operator= (CloneProcess const &) = delete;

    // Copies, opens and starts the clone suspended. Without an Uninstall.exe in
    // the program folder there is nothing to remove: no clone is made.
    void Start ();
    // Resumes the clone and takes it out of the job's reach: from now on it
    // outlives this process, waits for its end, and then does its work. Once.
    void Release () noexcept;
    bool IsCreated () const noexcept { return _created; }
    // The job that ends the clone with this process; none when the system
    // refused one (the clone then runs all the same).
    bool IsInJob () const noexcept { return _job.IsValid (); }
    // The folder made for the copy; empty until Start has made one.
    std::string const & GetCopyFolder () const noexcept { return _copyFolder; }

    // Prefix of the copy's folder name; 32 random hexadecimal digits follow.
    static char const CopyFolderPrefix [];

private:
    // A new folder under the temporary folder; raises the copy failure when none can be made.
    void MakeCopyFolder (std::string const & sourcePath);
    // Closing the delete-on-close handle first lets the copy go even while open.
    // The emptied folder goes with it.
    void DeleteCopy (char const * copyPath);
    // Puts the suspended clone into a job that kills it on close.
    void HoldInJob () noexcept;

    FilePath _programFolder;
    TempPath _tempFolder;
    std::string _copyFolder;
    Win::FileHandle _copy;          // Clone.exe, delete-on-close, inherited by the clone
    Win::KernelHandle _self;        // this process, for waiting and querying, inherited by the clone
    Win::KernelHandle _cloneProcess;
    Win::KernelHandle _cloneThread;
    Win::KernelHandle _job;
    bool _created = false;
    bool _released = false;
};
