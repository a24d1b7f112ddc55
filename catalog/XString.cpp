#include "catalog/XString.h"

void XString::BeginTransaction ()
{
    // An empty committed string leaves the transaction copy as it is.
    if (!_committed.empty ())
        _xact = _committed;
}

void XString::CommitTransaction ()
{
    if (!_xact.empty ())
        _committed = _xact;
    else
        _committed.clear ();
    _xact.clear ();
}
