/*
 * Enumerates the values and subkeys of an open key by index. Each constructor checks the key with
 * RegQueryInfoKeyA and throws when that fails. It then calls Advance once, so a new iterator
 * already stands on position 0 or at its end. Each Advance moves one index on and reads that
 * position into the heap buffers.
 */
#include "platform/RegistryIter.h"

#include "errors/Exception.h"

RegistryValueIterator::RegistryValueIterator (HKEY key)
    : _key (key), _name (new char [NameSize]), _data (new BYTE [DataSize])
{
    _name [0] = '\0';
    DWORD longestName = 0;
    DWORD longestData = 0;
    _status = ::RegQueryInfoKeyA (key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  &_count, &longestName, &longestData, nullptr, nullptr);
    if (_status != ERROR_SUCCESS)
        throw Win::Exception ("Internal error: Cannot create registry key value iterator");
    Advance ();
}

void RegistryValueIterator::Advance () noexcept
{
    ++_index;
    // The length arguments are in and out, so they are reset to the full buffer before every read.
    _nameLen = NameSize;
    _dataLen = DataSize;
    _status = ::RegEnumValueA (_key, _index, _name.get (), &_nameLen, nullptr, &_type, _data.get (), &_dataLen);
    _hasData = _status == ERROR_SUCCESS;
    // With ERROR_MORE_DATA the second read asks for no data, so the position still yields its name
    // while HasData stays false.
    if (_status == ERROR_MORE_DATA)
    {
        // The data did not fit: read the same position again for its name alone.
        _nameLen = NameSize;
        _status = ::RegEnumValueA (_key, _index, _name.get (), &_nameLen, nullptr, &_type, nullptr, nullptr);
    }
    // Any failure, the end included, leaves an empty name behind.
    if (_status != ERROR_SUCCESS)
        _name [0] = '\0';
}

RegistrySubkeyIterator::RegistrySubkeyIterator (HKEY key)
    : _key (key), _name (new char [NameSize]), _class (new char [ClassSize])
{
    _name [0] = '\0';
    DWORD longestName = 0;
    DWORD longestClass = 0;
    _status = ::RegQueryInfoKeyA (key, nullptr, nullptr, nullptr, &_count, &longestName, &longestClass,
                                  nullptr, nullptr, nullptr, nullptr, nullptr);
    if (_status != ERROR_SUCCESS)
        throw Win::Exception ("Internal error: Cannot create registry key iterator");
    Advance ();
}

void RegistrySubkeyIterator::Advance () noexcept
{
    ++_index;
    _classLen = ClassSize;
    _nameLen = NameSize;
    _status = ::RegEnumKeyExA (_key, _index, _name.get (), &_nameLen, nullptr, _class.get (), &_classLen, &_lastWrite);
    // AtEnd treats any status but success as the end, so a class too long for its buffer would
    // otherwise end the walk. The second read skips the class.
    if (_status == ERROR_MORE_DATA)
    {
        // The class did not fit: read the same position again without it.
        _nameLen = NameSize;
        _status = ::RegEnumKeyExA (_key, _index, _name.get (), &_nameLen, nullptr, nullptr, nullptr, &_lastWrite);
    }
    if (_status != ERROR_SUCCESS)
        _name [0] = '\0';
}
