#pragma once
// The transaction protocol of the database objects: each holds a committed
// state and a transaction copy.
#include "catalog/Serializable.h"

class SoftTransactable
{
public:
    virtual ~SoftTransactable () = default;
    // The transaction copy takes the committed state.
    virtual void BeginTransaction () = 0;
    // The transaction copy becomes the committed state and is emptied.
    virtual void CommitTransaction () = 0;
    // The transaction copy is dropped; the committed state is untouched.
    virtual void AbortTransaction () = 0;
    // The committed state is emptied.
    virtual void Clear () = 0;
};

// Stores and loads its transaction copy.
class Transactable : public SoftTransactable, public Serializable
{
};
