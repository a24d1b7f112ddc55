/*
 * Puts and gets values through the file the object owns. Each long is stored as exactly four
 * little-endian bytes, a bool is stored as a long, and raw bytes are written or read in one call.
 */
#include "catalog/FileSerializer.h"

#include <cstdint>

namespace
{
    // The stored form is little-endian whatever the machine.
    void EncodeLong (long l, unsigned char (&bytes) [4]) noexcept
    {
        // Only the low 32 bits are kept. For example, -2 becomes 0xFFFFFFFE and is stored as FE FF
        // FF FF.
        std::uint32_t v = static_cast<std::uint32_t> (l);
        for (int i = 0; i < 4; ++i)
            bytes [i] = static_cast<unsigned char> (v >> (8 * i));
    }

    long DecodeLong (unsigned char const (&bytes) [4]) noexcept
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t> (bytes [i]) << (8 * i);
        // Going through int32_t extends the sign, so FE FF FF FF reads back as -2, not 4294967294.
        return static_cast<long> (static_cast<std::int32_t> (v));
    }
}

void FileSerializer::PutByte (char b)
{
    Write (&b, 1);
}

void FileSerializer::PutLong (long l)
{
    unsigned char bytes [4];
    EncodeLong (l, bytes);
    Write (bytes, sizeof (bytes));
}

void FileSerializer::PutBool (bool b)
{
    // A bool takes four bytes on file, the same as any long.
    PutLong (Serial::EncodeBool (b));
}

void FileSerializer::PutBytes (char const * buf, int len)
{
    // A zero or negative length writes nothing.
    if (len > 0)
        Write (buf, static_cast<DWORD> (len));
}

char FileDeserializer::GetByte ()
{
    // b starts at 0, so a read that fills nothing yields 0.
    char b = 0;
    Read (&b, 1);
    return b;
}

long FileDeserializer::GetLong ()
{
    unsigned char bytes [4];
    Read (bytes, sizeof (bytes));
    return DecodeLong (bytes);
}

bool FileDeserializer::GetBool ()
{
    return Serial::DecodeBool (GetLong ());
}

void FileDeserializer::GetBytes (char * buf, int len)
{
    if (len > 0)
        Read (buf, static_cast<DWORD> (len));
}

long FileDeserializer::GetPosition ()
{
    return static_cast<long> (FileIo::GetPosition ());
}

long FileDeserializer::SetPosition (long pos)
{
    return static_cast<long> (FileIo::SetPosition (static_cast<DWORD> (pos)));
}
