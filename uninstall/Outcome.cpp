#include "uninstall/Outcome.h"

#include <algorithm>

#include "errors/Msg.h"
#include "errors/SystemMessage.h"
#include "uninstall/Leftovers.h"

char const CompletionText [] =
    "Deinstallation completed.\n\nVantrel has been succesfully removed from your computer.";
char const NotCompletedText [] =
    "Deinstallation not completed.\n\nThese items of Vantrel could not be removed:";
char const StaysListedText [] =
    "Vantrel stays in the list of installed programs: run its uninstall again to finish.";

namespace
{
    // One line of the list: the item, and why it stayed when the system said so.
    std::string Line (RemovalItem const & item)
    {
        if (item.error == 0)
            return item.name;
        return item.name + " (" + ErrorReason (item.error) + ")";
    }
}

std::string OutcomeText (RemovalRecord const & record)
{
    std::string text;
    std::vector<RemovalItem> const left = record.InState (ItemState::Left);
    if (left.empty ())
    {
        text = CompletionText;
    }
    else
    {
        text = NotCompletedText;
        std::size_t const named = std::min<std::size_t> (left.size (), NamedRemainders);
        for (std::size_t i = 0; i < named; ++i)
            text += "\n" + Line (left [i]);
        if (left.size () > named)
        {
            Msg more;
            more << "\nand " << (left.size () - named) << " more.";
            text += more.c_str ();
        }
        text += "\n\n";
        text += StaysListedText;
    }
    // A folder the registry names that is no folder of ours (a system folder,
    // say) stays whole; the user learns where those files are.
    for (RemovalItem const & refused : record.InState (ItemState::Refused))
    {
        text += "\n\n";
        text += LeftoversRefusedText + refused.name + ".";
    }
    if (record.Has (ItemState::Scheduled))
    {
        text += "\n\n";
        text += LeftoversScheduledText;
    }
    return text;
}

std::string NotInstalledText (std::string const & folder)
{
    return "Vantrel is not installed in the folder of this uninstaller:\n" + folder +
           "\n\nNothing has been removed.";
}
