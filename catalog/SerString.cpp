#include "catalog/SerString.h"

#include <climits>

void SerString::Serialize (Serializer & out) const
{
    long n = static_cast<long> (size ());
    out.PutLong (n);
    if (n > 0)
        out.PutBytes (data (), static_cast<int> (n));
}

void SerString::Deserialize (Deserializer & in, int)
{
    unsigned long n = static_cast<unsigned long> (in.GetLong ());
    if (n == 0)
    {
        clear ();
        return;
    }
    // The count must fit the int that the byte reads take; more is no string of ours.
    if (n > static_cast<unsigned long> (INT_MAX))
        Deserializer::FailPastEnd ();
    in.RequireBytes (n);
    std::string text (n, '\0');
    in.GetBytes (&text [0], static_cast<int> (n));
    assign (std::move (text));
}
