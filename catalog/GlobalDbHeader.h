#pragma once
// The global database's section, and a reader that peeks at its stamp (the
// first long of the body) without loading the rest.
#include "catalog/Serializable.h"

namespace GlobalDbFormat
{
    enum : long
    {
        Version = 3,
        // "GLOB", G in the most significant byte: the file holds 42 4F 4C 47.
        SectionId = 0x474C4F42
    };
}

class GlobalDbHeader : public Serializable
{
public:
    int VersionNo () const override { return GlobalDbFormat::Version; }
    long SectionId () const override { return GlobalDbFormat::SectionId; }
    bool IsSection () const override { return true; }
    void Serialize (Serializer &) const override {}
    // No version check: only the stamp is taken.
    void Deserialize (Deserializer & in, int) override
    {
        _stamp = in.GetLong ();
        _found = true;
    }

    long GetStamp () const noexcept { return _stamp; }
    // False when Read did not find the section.
    bool IsFound () const noexcept { return _found; }

private:
    long _stamp = 0;
    bool _found = false;
};
