// Planted beside a program under the name userenv.dll, with the two functions
// that an earlier build of the uninstaller imported from it. Its only deed is
// to leave a mark beside itself when a process loads it.
#include <windows.h>

#include <cstring>

namespace
{
    char const MarkName [] = "planted-dll-ran.txt";

    void LeaveMark (HINSTANCE self) noexcept
    {
        char path [MAX_PATH * 3] = "";
        DWORD len = ::GetModuleFileNameA (self, path, MAX_PATH * 3 - sizeof (MarkName));
        char * slash = std::strrchr (path, '\\');
        if (len == 0 || slash == nullptr)
            return;
        std::strcpy (slash + 1, MarkName);
        HANDLE mark = ::CreateFileA (path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (mark == INVALID_HANDLE_VALUE)
            return;
        char image [MAX_PATH] = "";
        DWORD imageLen = ::GetModuleFileNameA (nullptr, image, MAX_PATH);
        DWORD written = 0;
        ::WriteFile (mark, image, imageLen, &written, nullptr);
        ::CloseHandle (mark);
    }
}

extern "C" BOOL WINAPI DllMain (HINSTANCE self, DWORD reason, void *)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMark (self);
    return TRUE;
}

extern "C" __declspec (dllexport) BOOL WINAPI GetProfilesDirectoryW (wchar_t *, DWORD *)
{
    ::SetLastError (ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

extern "C" __declspec (dllexport) BOOL WINAPI GetAllUsersProfileDirectoryW (wchar_t *, DWORD *)
{
    ::SetLastError (ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}
