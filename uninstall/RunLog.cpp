/*
 * Keeps one process-wide log file behind free functions and formats removal items into its lines.
 * The file is a function-local static created on first use, so every entry point reaches the same
 * object. Line, StepItems and End write nothing until Open has succeeded, since each checks IsOpen
 * first. StepItems and End swallow any exception from formatting or writing and clear the thread's
 * last error, so logging cannot end a run or leave an error code behind.
 */
#include "uninstall/RunLog.h"

#include "errors/SystemMessage.h"
#include "platform/LogFile.h"

namespace
{
    LogFile & TheLog ()
    {
        static LogFile log;
        return log;
    }

    char const * StateText (ItemState state)
    {
        switch (state)
        {
        case ItemState::Removed: return "removed";
        case ItemState::AlreadyAbsent: return "already absent";
        case ItemState::Left: return "left";
        case ItemState::Scheduled: return "scheduled for removal at the next restart";
        case ItemState::Kept: return "kept (holds what is not Vantrel's)";
        case ItemState::Refused: return "refused (not a folder of Vantrel's to delete)";
        }
        // Reached only for a value outside the listed states; the line then has an empty state
        // word.
        return "";
    }
}

namespace RunLog
{
    bool Open (char const * path) noexcept
    {
        return TheLog ().Open (path);
    }

    bool IsOpen () noexcept
    {
        return TheLog ().IsOpen ();
    }

    DWORD OpenError () noexcept
    {
        return TheLog ().GetOpenError ();
    }

    std::string Path ()
    {
        return TheLog ().GetPath ();
    }

    void Line (std::string const & text) noexcept
    {
        if (TheLog ().IsOpen ())
            TheLog ().Line (text);
    }

    std::string ItemLine (RemovalItem const & item)
    {
        // Kind name, state text, then the item's name, as in "file removed: C:\x"; a nonzero error
        // code adds the system's reason in parentheses.
        std::string line = std::string (KindName (item.kind)) + " " + StateText (item.state) + ": " + item.name;
        if (item.error != 0)
            line += " (" + ErrorReason (item.error) + ")";
        return line;
    }

    std::string OneLine (char const * text)
    {
        std::string joined;
        std::string line;
        for (char const * c = text; ; ++c)
        {
            // A line break or the terminating null ends a line. Empty lines are dropped, so
            // "A\r\n\r\nB" becomes "A / B". Tabs become spaces.
            if (*c == '\n' || *c == '\r' || *c == '\0')
            {
                if (!line.empty ())
                    joined += (joined.empty () ? "" : " / ") + line;
                line.clear ();
                if (*c == '\0')
                    break;
            }
            else
            {
                line += *c == '\t' ? ' ' : *c;
            }
        }
        return joined;
    }

    void StepItems (char const * step, RemovalRecord const & record, std::size_t from) noexcept
    {
        if (!TheLog ().IsOpen ())
            return;
        try
        {
            std::vector<RemovalItem> const & items = record.Items ();
            TheLog ().Line (std::string ("step: ") + step);
            // Only items added from index from on are written; a from at or past the end writes
            // just the step line.
            for (std::size_t i = from; i < items.size (); ++i)
                TheLog ().Line ("  " + ItemLine (items [i]));
        }
        catch (...)
        {
        }
        ::SetLastError (0);
    }

    void End (RunEnd end, RemovalRecord const & record, DWORD exitCode) noexcept
    {
        if (!TheLog ().IsOpen ())
            return;
        try
        {
            for (RemovalItem const & item : record.Items ())
            {
                if (item.state == ItemState::Left || item.state == ItemState::Scheduled)
                    TheLog ().Line ("remains: " + ItemLine (item));
            }
            TheLog ().Line (std::string ("end: ") + RunEndName (end) + "; exit code " + std::to_string (exitCode));
        }
        catch (...)
        {
        }
        ::SetLastError (0);
    }
}
