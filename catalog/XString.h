/*
 * Holds a committed string and a transaction copy: Set and Deserialize change only the copy,
 * CommitTransaction moves the copy into the committed value, and AbortTransaction drops it. Call
 * BeginTransaction first, since committing an empty copy clears the committed value.
 */
#pragma once
// A transactable string: stores and loads its transaction copy.
#include "catalog/SerString.h"
#include "catalog/Transactable.h"

class XString : public Transactable
{
public:
    void BeginTransaction () override;
    void CommitTransaction () override;
    void AbortTransaction () override { _xact.clear (); }
    void Clear () override { _committed.clear (); }

    void Serialize (Serializer & out) const override { _xact.Serialize (out); }
    void Deserialize (Deserializer & in, int version) override { _xact.Deserialize (in, version); }

    std::string const & Get () const noexcept { return _committed; }
    std::string const & GetXact () const noexcept { return _xact; }
    // Changes the transaction copy.
    void Set (std::string const & s) { _xact = s; }

private:
    SerString _committed;
    SerString _xact;
};
