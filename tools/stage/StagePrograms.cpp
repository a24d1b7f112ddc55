// The product and its mail dispatcher running from the program folder: the
// fake programs copied there, each showing a window of the real class.
#include "Stage.h"

#include <windows.h>

#include "StageSystem.h"

namespace Stage
{
    namespace
    {
        void Start (std::string const & exe, std::string const & args)
        {
            std::string line = "\"" + exe + "\" " + args;
            STARTUPINFOA si = {};
            si.cb = sizeof (si);
            PROCESS_INFORMATION pi = {};
            std::string folder = exe.substr (0, exe.find_last_of ('\\'));
            // The programs' current folder is not the program folder: a process
            // holds its current folder open, which would keep it from being removed.
            if (!::CreateProcessA (exe.c_str (), &line [0], nullptr, nullptr, FALSE, 0, nullptr,
                                   GetLayout ().tempFolder.c_str (), &si, &pi))
                Fail ("cannot start " + exe);
            ::CloseHandle (pi.hThread);
            ::CloseHandle (pi.hProcess);
        }

        bool WaitForClass (char const * className, DWORD ms)
        {
            for (DWORD waited = 0; waited <= ms; waited += 50)
            {
                if (::FindWindowA (className, nullptr) != nullptr)
                    return true;
                ::Sleep (50);
            }
            return false;
        }

        // Ends every running program of this class (started by a stage).
        void EndAll (char const * className)
        {
            for (int round = 0; round < 20; ++round)
            {
                HWND window = ::FindWindowA (className, nullptr);
                if (window == nullptr)
                    return;
                DWORD pid = 0;
                ::GetWindowThreadProcessId (window, &pid);
                HANDLE process = ::OpenProcess (PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
                if (process == nullptr)
                {
                    ::Sleep (100);
                    continue;
                }
                ::TerminateProcess (process, 9);
                ::WaitForSingleObject (process, 10000);
                ::CloseHandle (process);
            }
        }
    }

    void StartPrograms (bool stubbornDispatcher)
    {
        Layout const & l = GetLayout ();
        Start (Join (l.programFolder, "Vantrel.exe"), "--class product");
        Start (Join (l.programFolder, "Dispatcher.exe"),
               stubbornDispatcher ? "--class dispatcher --ignore-destroy" : "--class dispatcher");
        if (!WaitForClass (ProductClass, 30000) || !WaitForClass (DispatcherClass, 30000))
            Fail ("the product or the dispatcher did not come up", 0);
    }

    void ClearPrograms ()
    {
        EndAll (ProductClass);
        EndAll (DispatcherClass);
    }
}
