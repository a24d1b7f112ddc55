/*
 * Opens registry keys one name at a time, each from the one before, and stops at the first that
 * cannot be opened. Value queries then answer only from the last link, and only when every link
 * opened.
 */
#include "catalog/KeyChain.h"

#include "errors/Exception.h"

KeyChain::KeyChain (RegistryNode const & root, std::vector<char const *> const & names)
{
    RegistryNode const * parent = &root;
    for (char const * name : names)
    {
        _links.push_back (std::make_unique<RegistryKeyCheck> (*parent, name));
        // Returning here leaves _exists false, so ReadString gives empty and HasValue false; for
        // example names {A, B, C} with B missing keep two links.
        if (!_links.back ()->Exists ())
            return;
        parent = _links.back ().get ();
    }
    _exists = true;
}

std::string KeyChain::ReadString (char const * valueName) const
{
    if (!_exists || _links.empty ())
        return std::string ();
    try
    {
        return _links.back ()->GetString (valueName);
    }
    catch (Win::Exception)
    {
        // Another type, or a read that failed: it records nothing usable.
        return std::string ();
    }
}

bool KeyChain::HasValue (char const * valueName) const noexcept
{
    if (!_exists || _links.empty ())
        return false;
    // The null buffers only ask whether the name is there, and clearing the last error keeps a
    // missing value from leaking out.
    bool has = ::RegQueryValueExA (_links.back ()->GetHandle (), valueName, nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    ::SetLastError (0);
    return has;
}
