#include "uninstall/CloneProcess.h"

#include "catalog/ProductLocations.h"
#include "platform/File.h"
#include "errors/Exception.h"
#include "errors/Msg.h"

namespace
{
    char const CloneName [] = "Clone.exe";
    char const UninstallName [] = "Uninstall.exe";
}

std::string CloneCommandLine (HANDLE parent, FilePath const & programFolder)
{
    // Handles fit in 32 bits on both builds (the system keeps them so for WOW64).
    unsigned long value = static_cast<unsigned long> (reinterpret_cast<ULONG_PTR> (parent) & 0xFFFFFFFFul);
    FilePath folder (programFolder);
    std::string dir = folder.GetDir ();
    if (!dir.empty () && FilePath::IsSeparator (dir.back ()))
        dir.pop_back ();
    Msg cmd;
    cmd << "0x" << Msg::Hex {value, 8} << " \"" << dir << "\"";
    return cmd.c_str ();
}

CloneProcess::CloneProcess ()
{
    _programFolder.Clear ();
    _programFolder.Change (GetProgramPath ());
}

CloneProcess::~CloneProcess ()
{
    if (_created)
        ::ResumeThread (_cloneThread.Get ());
}

void CloneProcess::DeleteCopy (char const * copyPath)
{
    _copy.Reset ();
    File::Delete (copyPath);
}

void CloneProcess::Start ()
{
    FilePath source (_programFolder);
    std::string sourcePath = source.GetFilePath (UninstallName);
    FilePath temp (_tempFolder);
    std::string copyPath = temp.GetFilePath (CloneName);

    if (!File::Exists (sourcePath.c_str ()))
        return;
    File::Copy (sourcePath.c_str (), copyPath.c_str ());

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
    // CreateProcessA may write into the command line: hand it a buffer of our own.
    if (!::CreateProcessA (copyPath.c_str (), &cmdLine [0], nullptr, nullptr, TRUE,
                           CREATE_SUSPENDED | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info))
    {
        DWORD err = ::GetLastError ();
        DeleteCopy (copyPath.c_str ());
        throw Win::Exception ("Internal error: Cannot execute uninstall process", nullptr, err);
    }
    _cloneProcess.Reset (info.hProcess);
    _cloneThread.Reset (info.hThread);
    _created = true;
}
