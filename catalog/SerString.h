#pragma once
// A string that stores itself as a long count and the characters, no terminator.
#include <string>

#include "catalog/Serializable.h"

class SerString : public Serializable, public std::string
{
public:
    SerString () = default;
    SerString (std::string const & s) : std::string (s) {}
    SerString (char const * s) : std::string (s) {}
    SerString & operator= (std::string const & s)
    {
        std::string::operator= (s);
        return *this;
    }

    void Serialize (Serializer & out) const override;
    // A count beyond the bytes left in the stream fails as a read past the end,
    // before anything is reserved for it.
    void Deserialize (Deserializer & in, int version) override;
};
