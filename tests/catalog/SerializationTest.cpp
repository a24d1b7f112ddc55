/*
 * Tests the binary stream layer: FileSerializer and FileDeserializer over one scratch file,
 * CountingSerializer, SerString, and the section framing used by Serializable's Save, Read and
 * FindSection. Each test either writes through Sink and collects the bytes with Written, or
 * prepares exact bytes with Source and reads them back. The Bytes helpers build the expected longs
 * and section headers. As these tests see it, a section is three longs (id, version and body size)
 * followed by the body. Corrupt input is expected to surface as a Win::Exception, and the tests
 * compare its text.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "catalog/FileSerializer.h"
#include "catalog/SerString.h"
#include "catalog/Serializable.h"
#include "errors/Exception.h"
#include "support/ScratchFolder.h"

namespace
{
    // A section whose body is a list of longs.
    class LongsSection : public Serializable
    {
    public:
        // The version defaults to 3; SaveMeasuresTheBodyFirst expects that value in the written
        // header.
        LongsSection (long id, int version = 3) : _id (id), _version (version) {}
        int VersionNo () const override { return _version; }
        long SectionId () const override { return _id; }
        bool IsSection () const override { return true; }
        // Only versions above 2 count as convertible, so DefaultVersionCheckRefusesNewerAndVeryOld
        // expects version 2 to be refused as very old.
        bool ConversionSupported (int version) const override { return version > 2; }
        void Serialize (Serializer & out) const override
        {
            // The body is a count followed by that many longs: for { 7, 8 } it is 2, 7, 8, twelve
            // bytes in all.
            out.PutLong (static_cast<long> (longs.size ()));
            for (long l : longs)
                out.PutLong (l);
        }
        void Deserialize (Deserializer & in, int version) override
        {
            // Records the version the caller passes; ReadTakesTheVersionFoundInTheFile expects it
            // to be the one from the file's header, not VersionNo.
            readVersion = version;
            // Sizes the list from the stored count, then overwrites each slot with the next long
            // in the stream.
            longs.assign (in.GetLong (), 0);
            for (long & l : longs)
                l = in.GetLong ();
        }

        std::vector<long> longs;
        // -100 shows that Deserialize never ran, which the not-found case of
        // ReadTakesTheVersionFoundInTheFile checks.
        int readVersion = -100;

    private:
        long _id;
        int _version;
    };

    class Serialization : public ::testing::Test
    {
    protected:
        Serialization () : _folder ("catalog-serial") {}

        std::string Path () const { return _folder / "stream.bin"; }

        // Opens the deserializer on a file holding exactly these bytes.
        FileDeserializer & Source (std::string const & bytes)
        {
            // Closes any earlier stream first, so each call starts a fresh stream at position 0 on
            // the new bytes.
            _in.Close ();
            TestKit::WriteFile (Path (), bytes);
            _in.Open (Path ().c_str ());
            return _in;
        }
        FileSerializer & Sink ()
        {
            // Empties the file first, so Written returns only what the current test puts.
            TestKit::WriteFile (Path (), "");
            _out.Open (Path ().c_str ());
            return _out;
        }
        std::string Written ()
        {
            // Closes the serializer before reading the file back, so the read sees the finished
            // file.
            _out.Close ();
            return TestKit::ReadFile (Path ());
        }

        // Declared before both streams, so it is destroyed after them; members are destroyed in
        // reverse order of declaration.
        TestKit::ScratchFolder _folder;
        FileDeserializer _in;
        FileSerializer _out;
    };

    // An exception without text gives a null GetText; "(quiet)" keeps the string comparison from
    // taking a null pointer.
    std::string ErrorText (Win::Exception const & e) { return e.GetText () ? e.GetText () : "(quiet)"; }
}

TEST_F (Serialization, PrimitivesStoreTheirFixedBytes)
{
    FileSerializer & out = Sink ();
    // A file serializer really writes, unlike the CountingSerializer in SaveMeasuresTheBodyFirst.
    EXPECT_FALSE (out.IsCounting ());
    out.PutByte ('A');
    out.PutLong (-2);
    out.PutLong (0x01020304);
    out.PutBool (true);
    out.PutBool (false);
    out.PutBytes ("xyz", 3);
    SerString ("").Serialize (out);
    SerString ("ab").Serialize (out);
    // Longs are four little-endian bytes: -2 gives FE FF FF FF and 0x01020304 gives 04 03 02 01.
    // Each bool takes a four-byte mark. Raw bytes go as they are. A string is its length as a long
    // followed by its characters with no terminator, so the empty string is just four zero bytes.
    EXPECT_EQ (Bytes::Of ({ 'A', 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0xCA, 0xBA, 0, 0, 0xEC, 0x0D, 0, 0, 'x', 'y',
                            'z', 0, 0, 0, 0, 2, 0, 0, 0, 'a', 'b' }),
               Written ());
}

TEST_F (Serialization, PrimitivesReadBack)
{
    // The same layout read back, with the two bool marks written here as the longs 0xBACA and
    // 0xDEC.
    FileDeserializer & in = Source (Bytes::Of ({ 'A' }) + Bytes::Long (-2) + Bytes::Long (0xBACA) + Bytes::Long (0xDEC) +
                                    "xyz" + Bytes::Long (0) + Bytes::Long (2) + "ab");
    EXPECT_EQ ('A', in.GetByte ());
    EXPECT_EQ (-2, in.GetLong ());
    EXPECT_TRUE (in.GetBool ());
    EXPECT_FALSE (in.GetBool ());
    char buf [3];
    in.GetBytes (buf, 3);
    EXPECT_EQ ("xyz", std::string (buf, 3));
    SerString s ("old");
    s.Deserialize (in, 0);
    // Deserializing replaces what the string held: "old" becomes empty.
    EXPECT_EQ ("", static_cast<std::string const &> (s));
    s.Deserialize (in, 0);
    EXPECT_EQ ("ab", static_cast<std::string const &> (s));
    // Every byte was consumed: the position has reached the file's size.
    EXPECT_EQ (in.GetSize (), static_cast<unsigned long> (in.GetPosition ()));
}

TEST_F (Serialization, BoolOtherThanItsTwoMarksIsCorrupt)
{
    // Only the two marks are accepted. 1 and 0, a value one off the true mark, and -1 all fail the
    // same way.
    for (long stored : { 1L, 0L, 0xBACBL, -1L })
    {
        FileDeserializer & in = Source (Bytes::Long (stored));
        try
        {
            in.GetBool ();
            ADD_FAILURE () << stored;
        }
        catch (Win::Exception const & e)
        {
            EXPECT_STREQ ("Corrupt file: GetBool: illegal boolean value", e.GetText ());
            EXPECT_STREQ ("", e.GetObjectName ());
        }
    }
}

// A count that the bytes left cannot hold fails before anything is reserved;
// a negative count is such a count too. The string keeps what it held.
TEST_F (Serialization, StringCountBeyondTheFileIsReadPastTheEnd)
{
    // With three bytes left after the count, 4 is one too many, and 1000 and the largest long are
    // far too many. The negative counts, -1 and the smallest long, are refused the same way.
    for (long count : { 4L, 1000L, 0x7FFFFFFFL, -1L, -0x7FFFFFFFL - 1 })
    {
        FileDeserializer & in = Source (Bytes::Long (count) + "abc");
        SerString s ("kept");
        try
        {
            s.Deserialize (in, 0);
            ADD_FAILURE () << count;
        }
        catch (Win::Exception const & e)
        {
            EXPECT_EQ ("Corrupt file: Attempt to read past end-of-file.", ErrorText (e)) << count;
        }
        // The failure leaves the string's earlier contents in place.
        EXPECT_EQ ("kept", static_cast<std::string const &> (s));
    }
    // Exactly the bytes left: read.
    FileDeserializer & in = Source (Bytes::Long (3) + "abc");
    SerString s;
    s.Deserialize (in, 0);
    EXPECT_EQ ("abc", static_cast<std::string const &> (s));
}

TEST_F (Serialization, StringCountAboveIntMaxIsCorruptInAFileThatLong)
{
    // A sparse file of more than 2 GB: such a count fits the bytes left, but
    // not the int that a read of bytes takes.
    for (unsigned long count : { 0x80000000UL, 0x80000001UL })
    {
        _in.Close ();
        // At first the file holds only the four-byte count.
        TestKit::WriteFile (Path (), Bytes::Long (static_cast<long> (count)));
        {
            HANDLE file = ::CreateFileA (Path ().c_str (), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE (INVALID_HANDLE_VALUE, file);
            LARGE_INTEGER end;
            // Extending the file to 0x80000010 bytes leaves 0x8000000C after the count. That is at
            // least 0x80000001, so the file's end cannot be what refuses these counts.
            end.QuadPart = 0x80000010LL;
            EXPECT_TRUE (::SetFilePointerEx (file, end, nullptr, FILE_BEGIN));
            EXPECT_TRUE (::SetEndOfFile (file));
            ::CloseHandle (file);
        }
        _in.Open (Path ().c_str ());
        {
            FileDeserializer & in = _in;
            // Guards the premise: BytesLeft is at least count, so the failure below must come from
            // the int limit and not from the end of the file.
            ASSERT_GT (in.BytesLeft (), count - 1);
        }
        SerString s ("kept");
        try
        {
            s.Deserialize (_in, 0);
            ADD_FAILURE () << count;
        }
        catch (Win::Exception const & e)
        {
            EXPECT_EQ ("Corrupt file: Attempt to read past end-of-file.", ErrorText (e)) << count;
        }
        EXPECT_EQ ("kept", static_cast<std::string const &> (s));
    }
    _in.Close ();
    // Shrinks the large file back to nothing before the scratch folder is removed.
    TestKit::WriteFile (Path (), "");
}

TEST_F (Serialization, SaveMeasuresTheBodyFirst)
{
    LongsSection section (0x11223344);
    section.longs = { 7, 8 };
    CountingSerializer counter;
    counter.PutByte ('x');
    // The counter already holds one byte; Save adds the whole section to that running count.
    section.Save (counter);
    EXPECT_TRUE (counter.IsCounting ());
    // One byte for 'x', a 12-byte header of id, version and size, and the 12-byte body of 2, 7 and
    // 8: 1 + 12 + 12 = 25.
    EXPECT_EQ (1 + 12 + 12, counter.GetCount ());

    section.Save (Sink ());
    // The header's size field holds the body length, 12, followed by the body itself.
    EXPECT_EQ (Bytes::Section (0x11223344, 3, Bytes::Long (2) + Bytes::Long (7) + Bytes::Long (8)), Written ());
}

TEST_F (Serialization, ReadTakesTheVersionFoundInTheFile)
{
    // Two sections back to back; the wanted id 0x0B is the second one, with version 5.
    std::string file = Bytes::Section (0x0A, 1, Bytes::Long (0)) +
                       Bytes::Section (0x0B, 5, Bytes::Long (1) + Bytes::Long (42));
    LongsSection b (0x0B);
    // Read finds the section by its id and passes the version from its header, 5, rather than the
    // object's own 3.
    b.Read (Source (file));
    EXPECT_EQ (5, b.readVersion);
    ASSERT_EQ (1u, b.longs.size ());
    EXPECT_EQ (42, b.longs [0]);

    // Not found: the object keeps its state, the stream goes back.
    LongsSection c (0x0C);
    c.longs = { 9 };
    FileDeserializer & in = Source (file);
    c.Read (in);
    EXPECT_EQ (-100, c.readVersion);
    EXPECT_EQ (std::vector<long> { 9 }, c.longs);
    // Position 0 is where the search began, because Source opens a fresh stream.
    EXPECT_EQ (0, in.GetPosition ());
}

namespace
{
    struct FindCase
    {
        char const * name;
        std::string bytes;
        long wanted;
        bool found;
        long position;          // after the search
        char const * failure;   // or null
    };
}

TEST_F (Serialization, FindSectionWalksTheHeaders)
{
    // first is 12 header bytes plus 5 body bytes, 17 in all; second is 12 plus 3.
    std::string const first = Bytes::Section (0x0A, 1, "12345");
    std::string const second = Bytes::Section (0x0B, 2, "678");
    // A found search leaves the stream just past the id, 4 bytes into the header, where the
    // version comes next; an absent one returns to the start. With size -12, the walk reaches 12
    // after the first header and steps back to 0. With -29, the second header starts at 17 and
    // ends at 29, and the walk steps back to 0.
    FindCase const cases [] = {
        { "empty stream", "", 0x0A, false, 0, nullptr },
        { "four bytes", Bytes::Long (0x0A), 0x0A, false, 0, nullptr },
        { "first section", first + second, 0x0A, true, 4, nullptr },
        { "second section", first + second, 0x0B, true, static_cast<long> (first.size ()) + 4, nullptr },
        { "absent", first + second, 0x0C, false, 0, nullptr },
        { "header ends at the end", Bytes::Section (0x0A, 1, ""), 0x0B, false, -1,
          "Corrupted file -- attempting to read past end of file" },
        { "size past the end", Bytes::Section (0x0A, 1, 1000, "1234") + second, 0x0B, false, 0, nullptr },
        // The size wraps back onto the first header: the walk must end.
        { "size wraps to the start", Bytes::Section (0x0A, 1, -12, "1234") + second, 0x0B, false, 0, nullptr },
        { "size wraps backwards", first + Bytes::Section (0x0B, 1, -29, "1234") + Bytes::Long (0x0C), 0x0C, false, 0,
          nullptr },
    };
    for (FindCase const & c : cases)
    {
        SCOPED_TRACE (c.name);
        FileDeserializer & in = Source (c.bytes);
        try
        {
            bool found = Serializable::FindSection (in, c.wanted);
            EXPECT_EQ (nullptr, c.failure);
            EXPECT_EQ (c.found, found);
            EXPECT_EQ (c.position, in.GetPosition ());
        }
        catch (Win::Exception const & e)
        {
            // If a case with no expected failure throws anyway, it shows up as a mismatch against
            // "(none)".
            EXPECT_EQ (c.failure ? c.failure : "(none)", ErrorText (e));
        }
    }
}

TEST_F (Serialization, FindSectionStartsWhereTheStreamStands)
{
    std::string const lead = "lead";
    FileDeserializer & in = Source (lead + Bytes::Section (0x0A, 1, "12") + Bytes::Section (0x0B, 1, "xy") + "tail");
    // Starts the search just after the four lead bytes.
    in.SetPosition (static_cast<long> (lead.size ()));
    // Absent: back to where the search began, not to 0.
    EXPECT_FALSE (Serializable::FindSection (in, 0x0C));
    EXPECT_EQ (static_cast<long> (lead.size ()), in.GetPosition ());
    EXPECT_TRUE (Serializable::FindSection (in, 0x0B));
    // 4 lead bytes, the 14-byte first section (12-byte header plus "12"), then 4 more past the
    // second id. The next long is that section's version, 1.
    EXPECT_EQ (static_cast<long> (lead.size ()) + 14 + 4, in.GetPosition ());
    EXPECT_EQ (1, in.GetLong ());
}

TEST_F (Serialization, DefaultVersionCheckRefusesNewerAndVeryOld)
{
    LongsSection section (1);
    // Equal versions pass without a failure.
    section.CheckVersion (3, 3);
    try
    {
        // A file of a newer version than the code is refused.
        section.CheckVersion (4, 3);
        ADD_FAILURE ();
    }
    catch (Win::InternalException const & e)
    {
        EXPECT_STREQ ("Vantrel cannot read the project database, because it is of newer version\n"
                      "You have to have the latest version of Vantrel to visit this project",
                      e.GetText ());
    }
    try
    {
        section.CheckVersion (2, 3);
        ADD_FAILURE ();
    }
    catch (Win::InternalException const & e)
    {
        EXPECT_STREQ ("Vantrel cannot read the project database, because it was created using a very old version\n"
                      "You have to use an older version of Vantrel to convert this database",
                      e.GetText ());
    }
}
