/*
 * Routes a virtual-key code to the KeyboardHandler operation for its key or group, trying the
 * named keys first and then the range groups.
 */
#include "gui/KeyboardHandler.h"

bool Win::KeyboardHandler::Dispatch (unsigned vKey)
{
    switch (vKey)
    {
    case VK_PRIOR: return OnPageUp ();
    case VK_NEXT: return OnPageDown ();
    case VK_UP: return OnUp ();
    case VK_DOWN: return OnDown ();
    case VK_LEFT: return OnLeft ();
    case VK_RIGHT: return OnRight ();
    case VK_HOME: return OnHome ();
    case VK_END: return OnEnd ();
    case VK_RETURN: return OnReturn ();
    case VK_DELETE: return OnDelete ();
    case VK_BACK: return OnBackspace ();
    case VK_ESCAPE: return OnEscape ();
    }
    if (vKey >= 0x30 && vKey <= 0x5A)
        return OnCharKey (vKey);
    if (vKey >= 0x5B && vKey <= 0x6F)
        return OnOtherKey (vKey);
    // VK_F5 is VK_F1 + 4, so OnFunctionKey gets 5.
    if (vKey >= VK_F1 && vKey <= VK_F24)
        return OnFunctionKey (vKey - VK_F1 + 1);
    // Keys such as VK_TAB, VK_SHIFT or VK_INSERT fall outside every group.
    return false;
}
