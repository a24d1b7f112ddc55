// The catalog's write path under allocation failure: a commit that cannot
// finish leaves its lists whole, and a refresh that fails is not taken for
// a current one.
#include <windows.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogWriter.h"
#include "catalog/GlobalDb.h"
#include "catalog/XArray.h"
#include "platform/FilePath.h"
#include "errors/Exception.h"
#include "support/AllocationHook.h"
#include "support/ScratchFolder.h"

namespace
{
    // Allocations counted down from when armed: the one that reaches zero fails.
    long g_allocationsLeft = -1;

    bool CountDownToFailure (std::size_t)
    {
        if (g_allocationsLeft >= 0 && g_allocationsLeft-- == 0)
            throw std::bad_alloc ();
        return true;
    }
    TestKit::InstalledAllocationHook const hook (&CountDownToFailure);

    // Fails the allocation after `allowed` more have succeeded, while it lives.
    class FailingAllocation
    {
    public:
        explicit FailingAllocation (long allowed) { g_allocationsLeft = allowed; }
        ~FailingAllocation () { Disarm (); }
        static void Disarm () { g_allocationsLeft = -1; }
        // The failure has not come (yet).
        static bool Pending () { return g_allocationsLeft >= 0; }
    };
}

namespace
{
    // A note that counts its constructions and destructions: a note released
    // twice shows as more destructions than constructions.
    class CountedNote : public Serializable
    {
    public:
        explicit CountedNote (long v) : value (v) { ++made; }
        ~CountedNote () override { ++released; }
        void Serialize (Serializer & out) const override { out.PutLong (value); }
        void Deserialize (Deserializer & in, int) override { value = in.GetLong (); }

        long value;
        static int made;
        static int released;
    };
    int CountedNote::made = 0;
    int CountedNote::released = 0;

    using Table = SoftXArray<CountedNote>;

    std::vector<long> Values (std::vector<CountedNote *> const & list)
    {
        std::vector<long> values;
        for (CountedNote const * n : list)
            values.push_back (n != nullptr ? n->value : 0);
        return values;
    }

    class NoteTableWrites : public ::testing::Test
    {
    protected:
        void SetUp () override { CountedNote::made = CountedNote::released = 0; }
        int Live () const { return CountedNote::made - CountedNote::released; }
    };
}

TEST_F (NoteTableWrites, CommitThatCannotAllocateLeavesBothListsWhole)
{
    {
        Table table;
        table.BeginTransaction ();
        for (long v : { 1, 2, 3 })
            table.Append (new CountedNote (v));
        table.CommitTransaction ();

        table.BeginTransaction ();
        table.Replace (0, new CountedNote (9));
        table.Remove (1);
        {
            FailingAllocation fail (0);
            EXPECT_THROW (table.CommitTransaction (), std::bad_alloc);
        }
        // Nothing was released: the committed notes are all there, and the
        // transaction still holds its replacement.
        EXPECT_EQ (0, CountedNote::released);
        EXPECT_EQ ((std::vector<long> { 1, 2, 3 }), Values (table.Committed ()));
        EXPECT_EQ ((std::vector<long> { 9, 0, 3 }), Values (table.Xact ()));

        table.CommitTransaction ();
        EXPECT_EQ ((std::vector<long> { 9, 3 }), Values (table.Committed ()));
        EXPECT_EQ (2, Live ());
    }
    EXPECT_EQ (4, CountedNote::made);
    EXPECT_EQ (4, CountedNote::released);
}

TEST_F (NoteTableWrites, ReplaceOutOfRangeReleasesItsNote)
{
    {
        Table table;
        table.BeginTransaction ();
        table.Append (new CountedNote (1));
        EXPECT_THROW (table.Replace (1, new CountedNote (2)), std::out_of_range);
        EXPECT_THROW (table.Replace (7, new CountedNote (3)), std::out_of_range);
        EXPECT_EQ (1, Live ());
        EXPECT_EQ ((std::vector<long> { 1 }), Values (table.Xact ()));
        table.CommitTransaction ();
    }
    EXPECT_EQ (0, Live ());
}

namespace
{
    class RefreshWrites : public ::testing::Test
    {
    protected:
        RefreshWrites () : _folder ("catalog-write-path")
        {
            _database.Change (Catalog () + "\\Database");
        }
        std::string Catalog () const { return _folder / "Catalog"; }

        TestKit::ScratchFolder _folder;
        FilePath _database;
    };
}

// Every allocation of a refresh fails in turn. Whatever the refresh had
// committed by then, the next refresh must load the file in full.
TEST_F (RefreshWrites, RefreshAfterAFailedOneLoadsAgain)
{
    CatalogWriter::Image image;
    image.stamp = 12;
    image.strings [0] = "label";
    image.strings [6] = "last";
    image.fileTypes = { { 1, 2, 3 } };
    image.projects = { { 1, 5, 10 }, { 2, -1, 20 }, { 3, 7, 30 } };
    image.users = { { 4, 4, 0 } };
    image.clusters = { { 8, 9 } };
    CatalogWriter::WriteCatalog (Catalog (), image);

    int failures = 0;
    for (long allowed = 0; allowed < 10000; ++allowed)
    {
        SCOPED_TRACE (allowed);
        GlobalDb db (_database);
        bool failed = false;
        {
            FailingAllocation fail (allowed);
            try
            {
                db.Refresh (_database);
            }
            catch (...)
            {
                failed = true;
            }
            if (!failed && FailingAllocation::Pending ())
                break;     // no allocation of the refresh was left to fail
        }
        if (!failed)
            continue;      // the failure fell where nothing depends on it
        ++failures;
        db.Refresh (_database);
        ASSERT_EQ (12, db.GetStamp ());
        ASSERT_EQ (3u, db.GetProjects ().size ());
        EXPECT_EQ (7, db.GetProjects () [2]->GetSecond ());
        EXPECT_EQ ("label", db.String (0).Get ());
        EXPECT_EQ ("last", db.String (6).Get ());
        EXPECT_EQ (1u, db.Clusters ().Committed ().size ());
    }
    EXPECT_GT (failures, 5);
}
