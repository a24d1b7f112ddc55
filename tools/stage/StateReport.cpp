/*
 * Builds the report that lists the machine state before and after an uninstall, and compares two
 * such reports. TakeReport hands a fixed sequence of paths, shortcuts, registry keys and values,
 * temporary copies and window classes to a Collector. The Collector drops any name it has already
 * recorded, ignoring case, so an earlier call decides the role of an item. FormatItem and
 * ParseItem turn items into text lines and back. CompareReports matches items of two reports by
 * kind and name and describes what happened to each.
 */
#include "StateReport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "StageLayout.h"
#include "StageSystem.h"

namespace Stage
{
    namespace
    {
        // Gathers items in call order and records each case-folded name once. Take moves the list
        // out, so it is called once at the end.
        class Collector
        {
        public:
            void Path (Role role, std::string const & path)
            {
                DWORD a = ::GetFileAttributesA (path.c_str ());
                bool folder = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
                // The kind follows the disk right now, so a path that is gone is listed as a file;
                // in CompareReports a folder that disappeared therefore finds no matching "folder"
                // afterwards and counts as absent.
                Add (role, folder ? "folder" : "file", path, a != INVALID_FILE_ATTRIBUTES, "");
            }
            void Folder (Role role, std::string const & path)
            {
                Add (role, "folder", path, IsFolder (path), "");
            }
            void Shortcut (Role role, std::string const & path) { Add (role, "shortcut", path, PathExists (path), ""); }
            // Everything below a folder that the fixed items do not name yet.
            void Walk (Role role, std::string const & folder)
            {
                WIN32_FIND_DATAA fd;
                HANDLE h = ::FindFirstFileA ((folder + "\\*").c_str (), &fd);
                if (h == INVALID_HANDLE_VALUE)
                    return;
                std::vector<std::string> subs;
                do
                {
                    std::string name = fd.cFileName;
                    if (name == "." || name == "..")
                        continue;
                    std::string path = Join (folder, name);
                    // Named items are not listed again, but their subfolders are still descended
                    // into below.
                    if (_seen.count (Fold (path)) == 0)
                        Path (role, path);
                    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                        subs.push_back (path);
                } while (::FindNextFileA (h, &fd));
                ::FindClose (h);
                // Subfolders are sorted so that two reports walk them in the same order; files
                // keep the order FindNextFileA returns.
                std::sort (subs.begin (), subs.end ());
                for (std::string const & sub : subs)
                    Walk (role, sub);
            }
            // Keys and values of HKEY_LOCAL_MACHINE are reported in both views.
            void Key (Role role, HKEY hive, std::string const & key)
            {
                if (hive != HKEY_LOCAL_MACHINE)
                {
                    Add (role, "key", "HKCU\\" + key, KeyExists (hive, key), "");
                    return;
                }
                // HKEY_LOCAL_MACHINE gives one item per entry of MachineViews, each tested in that
                // view.
                for (REGSAM view : MachineViews)
                    Add (role, "key", MachineKeyName (key, view), KeyExists (hive, key, view), "");
            }
            void Value (Role role, HKEY hive, std::string const & key, char const * name)
            {
                // A null name stands for the default value, so "ProgramPath" gives "
                // [ProgramPath]" and nullptr gives " [(default)]".
                std::string const suffix = std::string (" [") + (name ? name : "(default)") + "]";
                if (hive != HKEY_LOCAL_MACHINE)
                {
                    AddValue (role, "HKCU\\" + key + suffix, hive, key, name, 0);
                    return;
                }
                for (REGSAM view : MachineViews)
                    AddValue (role, MachineKeyName (key, view) + suffix, hive, key, name, view);
            }
            void AddValue (Role role, std::string const & itemName, HKEY hive, std::string const & key,
                           char const * name, REGSAM view)
            {
                std::string data;
                bool present = ReadValue (hive, key, name, data, view);
                // An absent value keeps empty data, so its text stays the same from report to
                // report.
                Add (role, "value", itemName, present, present ? data : "");
            }
            void Window (Role role, char const * className)
            {
                // Present means a top-level window of this class exists now; the kind is "process"
                // even though only a window is looked for.
                Add (role, "process", className, ::FindWindowA (className, nullptr) != nullptr, "");
            }
            void Add (Role role, char const * kind, std::string const & name, bool present, std::string const & value)
            {
                // The test uses the name alone, not the kind, so a later call with the same name
                // in another case or kind is dropped without notice.
                if (!_seen.insert (Fold (name)).second)
                    return;
                Item item;
                item.role = role;
                item.kind = kind;
                item.name = name;
                item.present = present;
                item.value = value;
                _items.push_back (item);
            }
            std::vector<Item> Take () { return std::move (_items); }

        private:
            // Lowercases through CharLowerA, in the ANSI code page, and works on a copy of the
            // argument.
            static std::string Fold (std::string text)
            {
                ::CharLowerA (&text [0]);
                return text;
            }

            std::vector<Item> _items;
            std::set<std::string> _seen;
        };
    }

    std::vector<Item> TakeReport ()
    {
        Layout const & l = GetLayout ();
        Collector c;
        // Files and folders.
        c.Folder (Role::Other, l.base);
        c.Folder (Role::Product, l.programFolder);
        for (std::string const & folder : ProductSubFolders ())
            c.Folder (Role::Product, folder);
        for (std::string const & file : ProductFiles ())
            c.Path (Role::Product, file);
        c.Folder (Role::Product, l.catalogFolder);
        for (char const * sub : { "Database", "Inbox", "Outbox", "PublicInbox" })
            c.Folder (Role::Product, Join (l.catalogFolder, sub));
        for (char const * file : { "switch.bin", "data1.bin", "data2.bin" })
            c.Path (Role::Product, Join (Join (l.catalogFolder, "Database"), file));
        // Anything else under the catalog folder, such as files left in Inbox, is listed as
        // product.
        c.Walk (Role::Product, l.catalogFolder);
        c.Folder (Role::Canary, l.neighbourFolder);
        c.Folder (Role::Canary, l.catalogNeighbour);
        c.Folder (Role::Canary, CanaryFolder);
        for (std::string const & file : CanaryFiles ())
            c.Path (Role::Canary, file);
        // Whatever in the program folder no earlier call named is listed as other.
        c.Walk (Role::Other, l.programFolder);

        // Shortcuts and their groups.
        for (bool moved : { false, true })
            for (ShortcutItem const & item : ProductShortcuts (moved))
                c.Shortcut (Role::Product, item.path);
        // The maker's group is a product item while the moved group is other, since the maker's
        // group exists only through the installer.
        c.Folder (Role::Product, Join (l.programs, MakerGroup));
        c.Folder (Role::Other, Join (l.programs, MovedGroup));
        for (bool moved : { false, true })
            for (ShortcutItem const & item : CanaryShortcuts (moved))
                c.Shortcut (Role::Canary, item.path);
        c.Folder (Role::Canary, Join (l.programs, CanaryGroup));

        // Registry.
        for (HKEY hive : { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER })
        {
            std::string const product = ProductKey;
            std::string const dispatcher = DispatcherKey;
            c.Key (Role::Other, hive, MakerKey);
            c.Key (Role::Product, hive, product);
            c.Value (Role::Product, hive, product, "ProgramPath");
            c.Value (Role::Product, hive, product, "CatalogPath");
            c.Key (Role::Product, hive, product + "\\Options\\Merge");
            c.Key (Role::Product, hive, dispatcher);
            c.Key (Role::Product, hive, dispatcher + "\\Email");
            c.Key (Role::Canary, hive, CanaryProductKey);
            c.Value (Role::Canary, hive, MakerKey, CanaryMakerValue);
        }
        c.Key (Role::Product, HKEY_LOCAL_MACHINE, AppPathsKey);
        c.Key (Role::Canary, HKEY_LOCAL_MACHINE, CanaryAppPathsKey);
        c.Key (Role::Product, HKEY_LOCAL_MACHINE, UninstallKey);
        c.Value (Role::Product, HKEY_LOCAL_MACHINE, UninstallKey, "UninstallString");
        c.Value (Role::Product, HKEY_LOCAL_MACHINE, UninstallKey, "QuietUninstallString");
        c.Key (Role::Canary, HKEY_LOCAL_MACHINE, CanaryUninstallKey);
        c.Key (Role::Other, HKEY_LOCAL_MACHINE, SccKey);
        // This value is expected to stay in place with empty data, which the Emptied role marks
        // apart from a product item.
        c.Value (Role::Emptied, HKEY_LOCAL_MACHINE, SccKey, SccProviderValue);
        c.Value (Role::Product, HKEY_LOCAL_MACHINE, SccInstalledKey, SccProductValue);
        c.Value (Role::Canary, HKEY_LOCAL_MACHINE, SccInstalledKey, CanarySccValue);

        // The uninstaller's copies of itself (each in a folder of its own, which
        // stays empty until a restart), a Clone.exe that someone else put into
        // the temporary folder, and the programs the uninstaller closes.
        std::vector<std::string> const copies = CloneCopies ();
        // All copies share one wildcard item, present when any copy exists; its value holds the
        // first copy's path, which FormatItem does not print since the kind is file.
        c.Add (Role::Product, "file", Join (l.tempFolder, "Vantrel-*\\Clone.exe"), !copies.empty (),
               copies.empty () ? "" : copies.front ());
        c.Path (Role::Other, Join (l.tempFolder, "Clone.exe"));
        c.Window (Role::Product, ProductClass);
        c.Window (Role::Product, DispatcherClass);
        return c.Take ();
    }

    char const * RoleName (Role role)
    {
        switch (role)
        {
        case Role::Product: return "product";
        case Role::Emptied: return "emptied";
        case Role::Canary: return "canary";
        // Role::Other and any value outside the enum both print as "other".
        default: return "other";
        }
    }

    std::string FormatItem (Item const & item)
    {
        char head [64];
        // Fixed-width columns of at least 7, 7 and 8 characters plus two spaces each keep the name
        // column aligned, as in "absent   canary   shortcut  C:\...".
        std::snprintf (head, sizeof (head), "%-7s  %-7s  %-8s  ", item.present ? "present" : "absent",
                       RoleName (item.role), item.kind.c_str ());
        std::string line = head + item.name;
        // Only present values carry data on the line; ParseItem relies on this " = \"...\"" tail.
        if (item.present && item.kind == "value")
            line += " = \"" + item.value + "\"";
        return line;
    }

    bool ParseItem (std::string const & line, Item & item)
    {
        char status [16] = "";
        char role [16] = "";
        char kind [16] = "";
        int used = 0;
        // %n after the trailing space in the format also skips the spaces after the kind, so used
        // points at the first character of the name; a line with fewer than three words returns
        // false.
        if (std::sscanf (line.c_str (), "%15s %15s %15s %n", status, role, kind, &used) != 3 || used == 0)
            return false;
        std::string const s = status;
        if (s != "present" && s != "absent")
            return false;
        item.present = s == "present";
        std::string const r = role;
        // An unknown role word becomes Other rather than rejecting the line.
        item.role = r == "product" ? Role::Product : r == "emptied" ? Role::Emptied : r == "canary" ? Role::Canary
                                                                                              : Role::Other;
        item.kind = kind;
        std::string rest = line.substr (used);
        std::string::size_type eq = rest.find (" = \"");
        // The tail counts as data only for value items ending in a quote; for rest K [V] = "x", eq
        // is 5, size is 11, and the data is substr(9, 1), x.
        if (item.kind == "value" && eq != std::string::npos && rest.size () >= eq + 5 && rest.back () == '"')
        {
            item.value = rest.substr (eq + 4, rest.size () - eq - 5);
            rest.resize (eq);
        }
        // The name is everything after the kind, spaces included, which key paths with value names
        // need.
        item.name = rest;
        return true;
    }

    std::vector<std::string> CompareReports (std::vector<Item> const & before, std::vector<Item> const & after)
    {
        // Items of the later report are looked up by kind and name; if a key appears twice, the
        // last one wins.
        std::map<std::string, Item const *> later;
        for (Item const & item : after)
            later [item.kind + "|" + item.name] = &item;
        std::vector<std::string> lines;
        int removed = 0;
        int remaining = 0;
        int kept = 0;
        int lost = 0;
        auto line = [&lines] (char const * what, Item const & item, std::string const & extra) {
            char head [64];
            std::snprintf (head, sizeof (head), "%-8s %-7s  %-8s  ", what, RoleName (item.role), item.kind.c_str ());
            lines.push_back (head + item.name + extra);
        };
        for (Item const & was : before)
        {
            auto found = later.find (was.kind + "|" + was.name);
            // An item missing from the later report counts as absent, the same as one reported
            // absent.
            bool now = found != later.end () && found->second->present;
            std::string const nowValue = now ? found->second->value : std::string ();
            if (!was.present && !now)
                continue;
            // Anything that appeared is reported as added, canaries included, before the role is
            // even looked at.
            if (!was.present && now)
                line ("added", was, nowValue.empty () ? "" : " = \"" + nowValue + "\"");
            else if (was.role == Role::Canary)
            {
                line (now ? "kept" : "LOST", was, "");
                // Canaries present before are counted as kept or lost whether or not their data
                // changed.
                ++(now ? kept : lost);
            }
            else if (!now)
            {
                line ("removed", was, "");
                ++removed;
            }
            else if (was.value != nowValue)
                line ("changed", was, " \"" + was.value + "\" -> \"" + nowValue + "\"");
            else
            {
                line ("remains", was, "");
                ++remaining;
            }
        }
        // The final line reads like "summary: 3 removed, 1 remain, 2 foreign kept, 0 foreign
        // lost".
        lines.push_back ("summary: " + std::to_string (removed) + " removed, " + std::to_string (remaining) +
                         " remain, " + std::to_string (kept) + " foreign kept, " + std::to_string (lost) +
                         " foreign lost");
        return lines;
    }

    Item const * FindItem (std::vector<Item> const & report, std::string const & name, char const * kind)
    {
        for (Item const & item : report)
            if (::lstrcmpiA (item.name.c_str (), name.c_str ()) == 0 && (kind == nullptr || item.kind == kind))
                return &item;
        return nullptr;
    }
}
