// Real shortcut files, made the way an installer makes them: a shell link
// object filled in and saved through its persist-file interface.
#include "Stage.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "StageSystem.h"

namespace Stage
{
    namespace
    {
        // COM for the calling thread; balanced only when this call turned it on.
        class ComUse
        {
        public:
            ComUse () : _hr (::CoInitialize (nullptr)) {}
            ~ComUse ()
            {
                if (SUCCEEDED (_hr))
                    ::CoUninitialize ();
            }

        private:
            HRESULT _hr;
        };

        template <class I>
        struct ComRef
        {
            I * p = nullptr;
            ~ComRef ()
            {
                if (p != nullptr)
                    p->Release ();
            }
        };

        void MakeShortcut (ShortcutItem const & item)
        {
            MakeDirs (item.path.substr (0, item.path.find_last_of ('\\')));
            ComRef<IShellLinkA> link;
            HRESULT hr = ::CoCreateInstance (CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                             reinterpret_cast<void **> (&link.p));
            if (FAILED (hr))
                Fail ("cannot create a shell link", static_cast<DWORD> (hr));
            link.p->SetPath (item.target.c_str ());
            link.p->SetArguments (item.args.c_str ());
            link.p->SetWorkingDirectory (item.target.substr (0, item.target.find_last_of ('\\')).c_str ());
            link.p->SetDescription (item.path.c_str ());
            ComRef<IPersistFile> file;
            hr = link.p->QueryInterface (IID_IPersistFile, reinterpret_cast<void **> (&file.p));
            if (FAILED (hr))
                Fail ("shell link without IPersistFile", static_cast<DWORD> (hr));
            // IPersistFile takes the path in UTF-16 only.
            WCHAR wide [MAX_PATH] = L"";
            if (::MultiByteToWideChar (CP_ACP, 0, item.path.c_str (), -1, wide, MAX_PATH) == 0)
                Fail ("shortcut path too long: " + item.path);
            hr = file.p->Save (wide, TRUE);
            if (FAILED (hr))
                Fail ("cannot save shortcut " + item.path, static_cast<DWORD> (hr));
        }
    }

    void InstallShortcuts (Options const & options)
    {
        ComUse com;
        for (ShortcutItem const & item : ProductShortcuts (options.movedShortcuts))
            MakeShortcut (item);
        if (options.canaries)
            for (ShortcutItem const & item : CanaryShortcuts (options.movedShortcuts))
                MakeShortcut (item);
    }

    void ClearShortcuts ()
    {
        Layout const & l = GetLayout ();
        for (bool moved : { false, true })
        {
            for (ShortcutItem const & item : ProductShortcuts (moved))
                RemoveTree (item.path);
            for (ShortcutItem const & item : CanaryShortcuts (moved))
                RemoveTree (item.path);
        }
        for (char const * group : { MakerGroup, MovedGroup, CanaryGroup })
            RemoveIfEmpty (Join (l.programs, group));
    }
}
