#pragma once
// Iterators over the values and the subkeys of an opened key. The handle is
// borrowed. An iteration ends at ERROR_NO_MORE_ITEMS, or at any other failure of
// the enumeration (a key deleted under the iterator fails at every position, and
// must not keep it going forever).
//
// The name buffers are as large as the registry's own limits (16383 characters
// for a value name, 255 for a key name) in the longest ANSI form of those
// characters (three bytes each under a UTF-8 code page), so every name is read
// whole. Data or a class too long for its buffer is not read: the position still
// yields its name. The buffers are on the heap: a recursive walk keeps one
// iterator per level, and the stack could not hold tens of kilobytes per level.
#include <windows.h>

#include <memory>

class RegistryValueIterator
{
public:
    enum { NameSize = 16383 * 3 + 1, DataSize = 260 };

    explicit RegistryValueIterator (HKEY key);
    bool AtEnd () const noexcept { return _status != ERROR_SUCCESS; }
    void Advance () noexcept;
    char const * GetName () const noexcept { return _name.get (); }
    DWORD GetType () const noexcept { return _type; }
    // False when the data did not fit the buffer; GetData then holds nothing.
    bool HasData () const noexcept { return _hasData; }
    BYTE const * GetData () const noexcept { return _data.get (); }
    DWORD GetDataLength () const noexcept { return _dataLen; }
    LONG GetStatus () const noexcept { return _status; }

private:
    HKEY _key;
    DWORD _count = 0;
    LONG _index = -1;
    LONG _status = ERROR_SUCCESS;
    DWORD _type = 0;
    DWORD _nameLen = 0;
    std::unique_ptr<char []> _name;
    DWORD _dataLen = 0;
    std::unique_ptr<BYTE []> _data;
    bool _hasData = false;
};

class RegistrySubkeyIterator
{
public:
    enum { NameSize = 255 * 3 + 1, ClassSize = 128 };

    explicit RegistrySubkeyIterator (HKEY key);
    bool AtEnd () const noexcept { return _status != ERROR_SUCCESS; }
    void Advance () noexcept;
    char const * GetName () const noexcept { return _name.get (); }
    LONG GetStatus () const noexcept { return _status; }

private:
    HKEY _key;
    DWORD _count = 0;
    LONG _index = -1;
    LONG _status = ERROR_SUCCESS;
    DWORD _nameLen = 0;
    std::unique_ptr<char []> _name;
    DWORD _classLen = 0;
    std::unique_ptr<char []> _class;
    FILETIME _lastWrite = {};
};
