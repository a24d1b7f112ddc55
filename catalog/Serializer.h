#pragma once
// The byte sinks and sources of the database files. Every multi-byte value is
// a 32-bit little-endian long; a bool is stored as one of two marker longs.
namespace Serial
{
    enum : long
    {
        TrueMark = 0xBACA,
        FalseMark = 0xDEC
    };
    // Throws "Corrupt file: GetBool: illegal boolean value" for any other long.
    bool DecodeBool (long stored);
    inline long EncodeBool (bool value) noexcept { return value ? TrueMark : FalseMark; }
}

class Serializer
{
public:
    virtual ~Serializer () = default;
    virtual void PutByte (char b) = 0;
    virtual void PutLong (long l) = 0;
    virtual void PutBool (bool b) = 0;
    virtual void PutBytes (char const * buf, int len) = 0;
    // True only for a sink that measures instead of storing.
    virtual bool IsCounting () const = 0;
};

class Deserializer
{
public:
    virtual ~Deserializer () = default;
    virtual char GetByte () = 0;
    virtual long GetLong () = 0;
    virtual bool GetBool () = 0;
    virtual void GetBytes (char * buf, int len) = 0;
    virtual long GetPosition () = 0;
    virtual long SetPosition (long pos) = 0;
    virtual unsigned long GetSize () = 0;

    // The bytes between the current position and the end of the stream; 0 when
    // the position is unknown or beyond the end. Counts read from the stream are
    // checked against this before anything is reserved for them.
    unsigned long BytesLeft ();
    // Fails as a read past the end of the stream when fewer than count bytes are left.
    void RequireBytes (unsigned long count);
    [[noreturn]] static void FailPastEnd ();
};

// Measures what a Save would store.
class CountingSerializer : public Serializer
{
public:
    void PutByte (char) override { _count += 1; }
    void PutLong (long) override { _count += 4; }
    void PutBool (bool) override { _count += 4; }
    void PutBytes (char const *, int len) override { _count += len; }
    bool IsCounting () const override { return true; }

    long GetCount () const noexcept { return _count; }

private:
    long _count = 0;
};
