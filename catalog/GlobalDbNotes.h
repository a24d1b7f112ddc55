/*
 * Holds fixed records of three or two longs each, with no version-dependent fields. With
 * FileSerializer a three-long note takes 12 bytes and a two-long note takes 8. The database's note
 * classes derive from these and add only meaning to the values.
 */
#pragma once
// The fixed-size records of the global database's tables. Their values are
// written by the product that keeps the catalog; they are carried unchanged.
#include "catalog/Serializable.h"

class ThreeLongNote : public Serializable
{
public:
    ThreeLongNote () = default;
    ThreeLongNote (long first, long second, long third) : _first (first), _second (second), _third (third) {}

    void Serialize (Serializer & out) const override
    {
        out.PutLong (_first);
        out.PutLong (_second);
        out.PutLong (_third);
    }
    // The version is ignored, because every format version stores the same three longs.
    void Deserialize (Deserializer & in, int) override
    {
        // The reads follow the write order first, second, third, so a swap here would shift every
        // later note.
        _first = in.GetLong ();
        _second = in.GetLong ();
        _third = in.GetLong ();
    }

    long GetFirst () const noexcept { return _first; }
    long GetSecond () const noexcept { return _second; }
    long GetThird () const noexcept { return _third; }

private:
    long _first = 0;
    long _second = 0;
    long _third = 0;
};

class TwoLongNote : public Serializable
{
public:
    TwoLongNote () = default;
    TwoLongNote (long first, long second) : _first (first), _second (second) {}

    void Serialize (Serializer & out) const override
    {
        out.PutLong (_first);
        out.PutLong (_second);
    }
    // Like the three-long note, this reads back exactly the two longs that Serialize wrote, in the
    // same order.
    void Deserialize (Deserializer & in, int) override
    {
        _first = in.GetLong ();
        _second = in.GetLong ();
    }

    long GetFirst () const noexcept { return _first; }
    long GetSecond () const noexcept { return _second; }

private:
    long _first = 0;
    long _second = 0;
};
