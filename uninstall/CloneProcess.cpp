#include "uninstall/CloneProcess.h"

#include "catalog/ProductLocations.h"
#include "platform/ArgumentQuote.h"
#include "platform/File.h"
#include "platform/PathName.h"
#include "platform/PrivateFolder.h"
#include "errors/Exception.h"
#include "errors/Msg.h"

namespace
{
    char const CloneName [] = "Clone.exe";
    char const UninstallName [] = "Uninstall.exe";
    // A clash of 128 random bits means someone else made that name: try a few others.
    int const FolderAttempts = 8;

    // What File::Copy raises, for a copy that cannot even be started.
    [[noreturn]] void ThrowCopyFailure (std::string const & source, std::string const & copy, DWORD error)
    {
        std::string const name = "from: " + source + "\nto: " + copy;
        throw Win::Exception ("Cannot copy file", name.c_str (), error);
    }
}

char const CloneProcess::CopyFolderPrefix [] = "Vantrel-";

std::string CloneCommandLine (HANDLE parent, FilePath const & programFolder)
{
    // Handles fit in 32 bits on both builds (the system keeps them so for WOW64).
    unsigned long value = static_cast<unsigned long> (reinterpret_cast<ULONG_PTR> (parent) & 0xFFFFFFFFul);
    FilePath folder (programFolder);
    std::string dir = CanonicalPath (folder.GetDir ());
    if (dir.empty ())
        dir = folder.GetDir ();
    Msg cmd;
    cmd << "0x" << Msg::Hex {value, 8} << " " << QuoteArgument (dir);
    return cmd.c_str ();
}

CloneProcess::CloneProcess ()
{
    _programFolder.Clear ();
    _programFolder.Change (GetProgramPath ());
}

CloneProcess::~CloneProcess ()
{
    Release ();
}

void CloneProcess::Release () noexcept
{
    if (!_created || _released)
        return;
    _released = true;
    // Resumed first: should this process be ended between the two calls, the
    // job still takes the clone along, rather than leaving it suspended for ever.
    ::ResumeThread (_cloneThread.Get ());
    if (_job)
    {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        ::SetInformationJobObject (_job.Get (), JobObjectExtendedLimitInformation, &limits, sizeof (limits));
        _job.Reset ();
    }
    ::SetLastError (0);
}

void CloneProcess::HoldInJob () noexcept
{
    _job.Reset (::CreateJobObjectA (nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // A process that already belongs to a job of its own may not join another
    // on older systems: the clone then runs without the job.
    if (!_job ||
        !::SetInformationJobObject (_job.Get (), JobObjectExtendedLimitInformation, &limits, sizeof (limits)) ||
        !::AssignProcessToJobObject (_job.Get (), _cloneProcess.Get ()))
        _job.Reset ();
    ::SetLastError (0);
}

void CloneProcess::DeleteCopy (char const * copyPath)
{
    _copy.Reset ();
    File::Delete (copyPath);
    ::RemoveDirectoryA (_copyFolder.c_str ());
}

void CloneProcess::MakeCopyFolder (std::string const & sourcePath)
{
    // Without a temporary folder there is nowhere to copy to: never the current folder.
    if (_tempFolder.IsEmpty ())
        ThrowCopyFailure (sourcePath, CloneName, ERROR_PATH_NOT_FOUND);
    DWORD error = ERROR_ALREADY_EXISTS;
    for (int attempt = 0; attempt < FolderAttempts; ++attempt)
    {
        FilePath temp (_tempFolder);
        std::string const folder = temp.GetFilePath (RandomFolderName (CopyFolderPrefix).c_str ());
        // Only a folder made here and now is used; an existing one may belong to anybody.
        if (CreatePrivateFolder (folder.c_str ()))
        {
            _copyFolder = folder;
            return;
        }
        error = ::GetLastError ();
        if (error != ERROR_ALREADY_EXISTS)
            break;
    }
    FilePath temp (_tempFolder);
    ThrowCopyFailure (sourcePath, temp.GetFilePath (CloneName), error);
}

void CloneProcess::Start ()
{
    FilePath source (_programFolder);
    std::string sourcePath = source.GetFilePath (UninstallName);

    if (!File::Exists (sourcePath.c_str ()))
        return;
    MakeCopyFolder (sourcePath);
    FilePath copyFolder (_copyFolder);
    std::string copyPath = copyFolder.GetFilePath (CloneName);
    try
    {
        File::Copy (sourcePath.c_str (), copyPath.c_str ());
    }
    catch (...)
    {
        File::DeleteNoEx (copyPath.c_str ());
        ::RemoveDirectoryA (_copyFolder.c_str ());
        throw;
    }

    SECURITY_ATTRIBUTES inherit = {};
    inherit.nLength = sizeof (inherit);
    inherit.lpSecurityDescriptor = nullptr;
    inherit.bInheritHandle = TRUE;
    _copy.Reset (::CreateFileA (copyPath.c_str (), GENERIC_READ, FILE_SHARE_READ, &inherit,
                                OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!_copy)
    {
        DWORD err = ::GetLastError ();
        DeleteCopy (copyPath.c_str ());
        throw Win::Exception ("Internal error: Cannot open uninstall program file", nullptr, err);
    }

    // Query access lets the clone make sure that the handle it waits on is a process.
    _self.Reset (::OpenProcess (SYNCHRONIZE | PROCESS_QUERY_INFORMATION, TRUE, ::GetCurrentProcessId ()));
    if (!_self)
    {
        DWORD err = ::GetLastError ();
        DeleteCopy (copyPath.c_str ());
        throw Win::Exception ("Internal error: Cannot open uninstall process", nullptr, err);
    }

    std::string cmdLine = CloneCommandLine (_self.Get (), _programFolder);
    STARTUPINFOA startup = {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION info = {};
    // The clone's current folder is the temporary folder, never this process's
    // own: started from the program folder (Explorer, a shortcut whose working
    // folder it is), the clone would hold that folder and could not remove it.
    FilePath temp (_tempFolder);
    std::string const workFolder = temp.GetDir ();
    // CreateProcessA may write into the command line: hand it a buffer of our own.
    if (!::CreateProcessA (copyPath.c_str (), &cmdLine [0], nullptr, nullptr, TRUE,
                           CREATE_SUSPENDED | NORMAL_PRIORITY_CLASS, nullptr, workFolder.c_str (), &startup, &info))
    {
        DWORD err = ::GetLastError ();
        DeleteCopy (copyPath.c_str ());
        throw Win::Exception ("Internal error: Cannot execute uninstall process", nullptr, err);
    }
    _cloneProcess.Reset (info.hProcess);
    _cloneThread.Reset (info.hThread);
    _created = true;
    HoldInJob ();
    // Clone.exe goes when the clone ends; its folder is removed at the next
    // restart. Only administrators may schedule that: otherwise the empty folder stays.
    ::MoveFileExA (_copyFolder.c_str (), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    ::SetLastError (0);
}
