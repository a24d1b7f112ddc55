/*
 * Builds byte strings for hand-made database files: raw bytes, 32-bit little-endian longs and
 * sections headed by id, version and size, plus a hex dump for test messages.
 */
#pragma once
// Hand-built byte images of the database files.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Bytes
{
    inline std::string Of (std::initializer_list<int> values)
    {
        std::string s;
        for (int v : values)
            s += static_cast<char> (v);
        return s;
    }

    // A 32-bit little-endian long.
    inline std::string Long (long value)
    {
        // Negative values go through their two's-complement pattern: Long (-1) gives FF FF FF FF,
        // and Long (0x102) gives 02 01 00 00.
        std::uint32_t v = static_cast<std::uint32_t> (value);
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += static_cast<char> ((v >> (8 * i)) & 0xFF);
        return s;
    }

    inline std::string Section (long id, long version, std::string const & body)
    {
        return Long (id) + Long (version) + Long (static_cast<long> (body.size ())) + body;
    }

    // The stated size is independent of the body's length, so a header can disagree with its body.
    inline std::string Section (long id, long version, long size, std::string const & body)
    {
        return Long (id) + Long (version) + Long (size) + body;
    }

    // Two hex digits per byte, blank-separated: a mismatch shows where it lies.
    inline std::string Hex (std::string const & bytes)
    {
        static char const digits [] = "0123456789ABCDEF";
        std::string s;
        for (char c : bytes)
        {
            unsigned char b = static_cast<unsigned char> (c);
            s += digits [b >> 4];
            s += digits [b & 15];
            s += ' ';
        }
        return s;
    }
}
