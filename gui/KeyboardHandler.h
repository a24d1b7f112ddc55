#pragma once
// Takes WM_KEYDOWN by virtual key, one operation per key group. Every base
// version declines; keys outside the groups are never handled.
#include <windows.h>

namespace Win
{
    class KeyboardHandler
    {
    public:
        virtual ~KeyboardHandler () = default;
        virtual bool OnPageUp () { return false; }
        virtual bool OnPageDown () { return false; }
        virtual bool OnUp () { return false; }
        virtual bool OnDown () { return false; }
        virtual bool OnLeft () { return false; }
        virtual bool OnRight () { return false; }
        virtual bool OnHome () { return false; }
        virtual bool OnEnd () { return false; }
        virtual bool OnReturn () { return false; }
        virtual bool OnDelete () { return false; }
        virtual bool OnBackspace () { return false; }
        virtual bool OnEscape () { return false; }
        // Digits and letters, 0x30..0x5A.
        virtual bool OnCharKey (unsigned vKey) { (void) vKey; return false; }
        // 0x5B..0x6F: the Windows and application keys and the numeric keypad.
        virtual bool OnOtherKey (unsigned vKey) { (void) vKey; return false; }
        // VK_F1..VK_F24, given as 1..24.
        virtual bool OnFunctionKey (unsigned number) { (void) number; return false; }

        // Routes one virtual key to its operation; false when nothing took it.
        bool Dispatch (unsigned vKey);
    };
}
