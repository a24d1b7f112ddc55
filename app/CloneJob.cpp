#include "app/CloneJob.h"

#include <cstdlib>

#include "app/CommandLine.h"
#include "catalog/Installation.h"
#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/Link.h"

CloneJob::CloneJob (char const * handleText, char const * folderText)
    : _token (ParseHandle (handleText)),
      _programFolder (folderText)
{
}

HANDLE CloneJob::ParseHandle (char const * text)
{
    // Base 0: "0x" hex, a leading zero octal, else decimal; stops at the first misfit.
    unsigned long value = std::strtoul (text, nullptr, 0);
    return reinterpret_cast<HANDLE> (static_cast<ULONG_PTR> (value));
}

bool CloneJob::IsPseudoHandle (HANDLE value)
{
    // Handles are small multiples of four; only the pseudo-handles are negative.
    return static_cast<LONG> (static_cast<ULONG> (reinterpret_cast<ULONG_PTR> (value))) < 0;
}

bool CloneJob::WaitForParent ()
{
    if (_token == nullptr || IsPseudoHandle (_token))
        return false;
    // Only a process handle has a process id (the uninstaller opens it with
    // query access for the purpose): events, files or threads that some
    // hand-made command line may name are neither waited for nor closed.
    DWORD const id = ::GetProcessId (_token);
    if (id == 0 || id == ::GetCurrentProcessId ())
        return false;
    _parent.Reset (_token);
    DWORD code = 0;
    if (!::GetExitCodeProcess (_parent.Get (), &code))
        return false;
    if (::WaitForSingleObject (_parent.Get (), INFINITE) != WAIT_OBJECT_0)
        return false;
    return ::GetExitCodeProcess (_parent.Get (), &code) && code != STILL_ACTIVE;
}

void CloneJob::DeleteUninstaller ()
{
    char const * const path = _programFolder.GetFilePath ("Uninstall.exe");
    DWORD const start = ::GetTickCount ();
    while (!File::DeleteNoEx (path) && ::GetTickCount () - start < StillRunningWaitMs)
        ::Sleep (100);
}

bool CloneJob::IsStillInstalled ()
{
    try
    {
        return FindInstallation (_programFolder.GetDir ()).found;
    }
    catch (...)
    {
        // When the registry cannot be read, nothing is deleted.
        ::SetLastError (0);
        return true;
    }
}

void CloneJob::Run ()
{
    bool parentEnded = WaitForParent ();
    _parent.Reset ();
    ::SetLastError (0);
    if (!parentEnded || _programFolder.IsEmpty ())
        return;
    // While the registry still records an installation in this folder, the
    // uninstall is not finished (it was cut short, or something remains):
    // Uninstall.exe stays, so that it can be run again.
    if (IsStillInstalled ())
        return;
    DeleteUninstaller ();
    try
    {
        if (IsFolderEmpty (_programFolder))
            RemoveEmptyFolder (_programFolder.GetDir ());
    }
    catch (...)
    {
        // A folder that cannot be listed stays.
    }
    ::SetLastError (0);
}

bool IsCloneCommandLine (int argc, char ** argv) noexcept
{
    return ParseCommandLine (argc, argv).mode == CommandLine::Mode::Clone;
}

int RunCloneMode (int argc, char ** argv)
{
    if (argc < 2 || argv == nullptr || argv [0] == nullptr || argv [1] == nullptr)
        return 0;
    try
    {
        CloneJob job (argv [0], argv [1]);
        job.Run ();
    }
    catch (...)
    {
        ::SetLastError (0);
    }
    return 0;
}
