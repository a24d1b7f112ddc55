#pragma once
// Transactions over the three database files. A reader opens the current data
// file named by "switch.bin"; a writer writes the whole database into the other
// data file and then flips the switch, which is the single commit point.
#include "catalog/FileSerializer.h"
#include "catalog/SwitchFile.h"
#include "catalog/Transactable.h"
#include "platform/FilePath.h"

class ReadTransaction
{
public:
    // Opens the switch file and the current data file for reading only: a
    // missing file is an error, never created.
    ReadTransaction (Transactable & db, FilePath const & folder)
        : ReadTransaction (db, folder, FileAccess::Read)
    {}
    // Aborts the object's transaction unless committed; closes the files.
    ~ReadTransaction ();
    ReadTransaction (ReadTransaction const &) = delete;
    ReadTransaction & operator= (ReadTransaction const &) = delete;

    // Commits the database object in memory.
    void Commit ();
    // The current data file, at offset 0 after construction.
    FileDeserializer & GetDeserializer () noexcept { return _in; }
    bool IsData1Current () const noexcept { return _data1Current; }

    static char const Data1Name [];
    static char const Data2Name [];

protected:
    ReadTransaction (Transactable & db, FilePath const & folder, FileAccess access);

    Transactable * _db;
    bool _committed = false;
    FileDeserializer _in;
    SwitchFile _switch;
    bool _data1Current = true;
};

class WriteTransaction : public ReadTransaction
{
public:
    // Opens the three files for reading and writing (a missing one is created
    // empty) and begins the object's transaction.
    WriteTransaction (Transactable & db, FilePath const & folder);
    // Empties the data file that lost; never throws.
    ~WriteTransaction ();

    // Saves the object into the other data file, flushes it, flips the switch on
    // disk and only then commits the object in memory.
    void Commit ();

private:
    void EmptyLoser () noexcept;

    FileSerializer _out;
    // Set while the switch is being written and left set when that fails: the
    // switch on disk may then name either data file, so neither is emptied.
    bool _switchInDoubt = false;
};
