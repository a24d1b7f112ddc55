/*
 * Decodes stored bool markers and checks counts against the bytes left in a stream, throwing the
 * read-past-end error on a shortfall.
 */
#include "catalog/Serializer.h"

#include "errors/Exception.h"

namespace
{
    char const ReadPastEnd [] = "Corrupt file: Attempt to read past end-of-file.";
}

bool Serial::DecodeBool (long stored)
{
    if (stored == TrueMark)
        return true;
    if (stored == FalseMark)
        return false;
    throw Win::Exception ("Corrupt file: GetBool: illegal boolean value");
}

unsigned long Deserializer::BytesLeft ()
{
    unsigned long size = GetSize ();
    unsigned long pos = static_cast<unsigned long> (GetPosition ());
    // A position past the size, or -1 turned unsigned, yields 0: for example, size 100 at position
    // 120 gives 0, not a wrapped huge count.
    return pos < size ? size - pos : 0;
}

void Deserializer::RequireBytes (unsigned long count)
{
    if (count > BytesLeft ())
        FailPastEnd ();
}

void Deserializer::FailPastEnd ()
{
    throw Win::Exception (ReadPastEnd);
}
