#include "catalog/Transaction.h"

#include "catalog/SwitchFile.h"

char const ReadTransaction::Data1Name [] = "data1.bin";
char const ReadTransaction::Data2Name [] = "data2.bin";

ReadTransaction::ReadTransaction (Transactable & db, FilePath const & folder, FileAccess access)
    : _db (&db)
{
    FilePath path (folder);
    _switch.Read (path.GetFilePath (SwitchFile::FileName), access);
    _data1Current = _switch.IsData1Current ();
    _in.Open (path.GetFilePath (_data1Current ? Data1Name : Data2Name), access);
}

ReadTransaction::~ReadTransaction ()
{
    if (!_committed)
        _db->AbortTransaction ();
    _switch.Close ();
    _in.Close ();
}

void ReadTransaction::Commit ()
{
    _db->CommitTransaction ();
    _committed = true;
}

WriteTransaction::WriteTransaction (Transactable & db, FilePath const & folder)
    : ReadTransaction (db, folder, FileAccess::ReadWrite)
{
    FilePath path (folder);
    _out.Open (path.GetFilePath (_data1Current ? Data2Name : Data1Name));
    _db->BeginTransaction ();
}

WriteTransaction::~WriteTransaction ()
{
    EmptyLoser ();
    _out.Close ();
}

void WriteTransaction::Commit ()
{
    _switch.SetSwitch (_data1Current ? SwitchFile::Data2Current : SwitchFile::Data1Current);
    _db->Serializable::Save (_out);
    // The switch write below is what makes the new data current; a failure of
    // this flush shows there at the latest.
    ::FlushFileBuffers (_out.GetHandle ());
    ::SetLastError (0);
    _switchInDoubt = true;
    _switch.Write ();
    _switchInDoubt = false;
    _committed = true;
    _db->CommitTransaction ();
}

void WriteTransaction::EmptyLoser () noexcept
{
    if (_switchInDoubt)
        return;
    // This runs during destruction, possibly while another failure travels up:
    // a data file that cannot be emptied is left as it is. Readers only look at
    // the section at its start, and the next commit writes over it.
    try
    {
        if (_committed)
            _in.Empty ();
        else
            _out.Empty ();
    }
    catch (...)
    {
        ::SetLastError (0);
    }
}
