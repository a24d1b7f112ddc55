#pragma once
// "switch.bin": byte 0 names the current data file, byte 1 is a mark carried
// from commit to commit, byte 2 is reserved.
#include "platform/File.h"

class SwitchFile : public File
{
public:
    enum : int
    {
        Data1Current = 0xC6,
        Data2Current = 0x3A,
        Unread = 0xFF,
        MarkPlain = 0x6A,
        MarkOther = 0xD7,
        Reserved = 0
    };

    // Opens the file and reads the switch and the mark; the file stays open at
    // offset 0. Opened for reading only unless the caller is to write it.
    void Read (char const * path, FileAccess access = FileAccess::Read);
    // Rewrites the three bytes at offset 0, flushes, rewinds.
    void Write ();
    // A new switch file in the folder, naming "data1.bin"; it stays open.
    void Create (char const * folder);

    int GetSwitch () const noexcept { return _switch; }
    int GetMark () const noexcept { return _mark; }
    void SetSwitch (int value) noexcept { _switch = value; }
    bool IsData1Current () const noexcept { return _switch == Data1Current; }

    static char const FileName [];

private:
    void Rewind ();

    int _switch = Unread;
    int _mark = MarkPlain;
};
