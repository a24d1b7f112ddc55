#include "catalog/Serializable.h"

#include <cstdint>

#include "errors/Exception.h"

namespace
{
    char const NewerProjectDb [] =
        "Vantrel cannot read the project database, because it is of newer version\n"
        "You have to have the latest version of Vantrel to visit this project";
    char const VeryOldProjectDb [] =
        "Vantrel cannot read the project database, because it was created using a very old version\n"
        "You have to use an older version of Vantrel to convert this database";

    enum : std::uint32_t { IdSize = 4, HeaderSize = 12 };
}

void Serializable::CheckVersion (int fileVersion, int currentVersion)
{
    if (fileVersion > currentVersion)
        throw Win::InternalException (NewerProjectDb);
    if (!ConversionSupported (fileVersion))
        throw Win::InternalException (VeryOldProjectDb);
}

void Serializable::Save (Serializer & out) const
{
    if (!IsSection ())
    {
        Serialize (out);
        return;
    }
    if (out.IsCounting ())
    {
        // Measured as part of an enclosing body: the header counts, no nested pass.
        out.PutLong (SectionId ());
        out.PutLong (VersionNo ());
        out.PutLong (0);
        Serialize (out);
        return;
    }
    CountingSerializer counter;
    Serialize (counter);
    out.PutLong (SectionId ());
    out.PutLong (VersionNo ());
    out.PutLong (counter.GetCount ());
    Serialize (out);
}

void Serializable::Read (Deserializer & in)
{
    int version = 0;
    if (IsSection ())
    {
        if (!FindSection (in, SectionId ()))
            return;
        version = static_cast<int> (in.GetLong ());
        in.GetLong (); // the body size; the body is read by its own structure
    }
    Deserialize (in, version);
}

bool Serializable::FindSection (Deserializer & in, long sectionId)
{
    // Positions are 32-bit unsigned in the file; the sums are made in 64 bits,
    // so that a stored size near 2^32 runs past the end instead of wrapping
    // back onto a header already seen.
    std::uint32_t const start = static_cast<std::uint32_t> (in.GetPosition ());
    std::uint64_t const size = in.GetSize ();
    if (start == 0xFFFFFFFFu || start + std::uint64_t (IdSize) >= size)
        return false;

    long current = in.GetLong ();
    std::uint64_t position = start;
    if (current == sectionId)
        return true;
    for (;;)
    {
        // A header that does not match with nothing after it is damage.
        if (position + HeaderSize >= size)
            throw Win::Exception ("Corrupted file -- attempting to read past end of file");
        in.GetLong (); // the section's version
        std::uint32_t length = static_cast<std::uint32_t> (in.GetLong ());
        position += std::uint64_t (length) + HeaderSize;
        if (position + IdSize >= size
            || in.SetPosition (static_cast<long> (position)) == -1)
        {
            in.SetPosition (static_cast<long> (start));
            return false;
        }
        current = in.GetLong ();
        if (current == sectionId)
            return true;
    }
}
