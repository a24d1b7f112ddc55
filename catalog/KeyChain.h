#pragma once
// A registry path opened for reading one name at a time, without raising when
// a link is missing (or cannot be opened): the keys of a product that may
// already be gone.
#include <memory>
#include <string>
#include <vector>

#include "platform/RegistryKey.h"

class KeyChain
{
public:
    KeyChain (RegistryNode const & root, std::vector<char const *> const & names);
    // Every link opened.
    bool Exists () const noexcept { return _exists; }
    // A REG_SZ value of the last link; empty when the chain or the value is
    // missing, or the value has another type.
    std::string ReadString (char const * valueName) const;
    // Whether the last link holds a value of that name, of any type.
    bool HasValue (char const * valueName) const noexcept;

private:
    std::vector<std::unique_ptr<RegistryKeyCheck>> _links;
    bool _exists = false;
};
