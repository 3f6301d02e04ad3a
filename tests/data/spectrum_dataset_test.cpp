/*
 * Follows a data set through allocation, loading, release and renewed allocation, checking which
 * state each step keeps, sets or clears. Records and points are addressed from 1, and the bounds
 * follow the current allocation. Release gives up the records but keeps the counts and the
 * description of the last file; a refused allocation clears the dimensions and the file name. The
 * tests mostly allocate through the fixture's Allocate, which releases held records first, and
 * call AllocateRecords directly where its messages or a refusal matter.
 */
#include "data/spectrum_dataset.h"

#include <gtest/gtest.h>

#include <thread>

#include "spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::Allocate;
using testing::LoadEvents;
using testing::SpectrumFileContent;
using testing::TempDir;

TEST(SpectrumDataSet, StartsEmpty) {
  SpectrumDataSet ds;
  EXPECT_EQ(ds.NSets, 0);
  EXPECT_EQ(ds.NHts, 0);
  EXPECT_EQ(ds.NRec, 0);
  EXPECT_EQ(ds.RecInFile, 0);
  EXPECT_TRUE(ds.FileName.empty());
  EXPECT_EQ(ds.MinVal, 0.0f);
  EXPECT_EQ(ds.MaxVal, 0.0f);
  EXPECT_EQ(ds.SecondMinVal, 0.0f);
  EXPECT_EQ(ds.NegativeCount, 0);
  EXPECT_FALSE(ds.HoldsRecords());
  EXPECT_FALSE(ds.IsLoaded());
  EXPECT_EQ(ds.Records(), nullptr);
}

TEST(SpectrumDataSet, AllocationSetsDimensionsAndAddressesRecordsOneToNRec) {
  struct Case {
    const char* name;
    int nsets, nhts;
    int nrec;
  };
  // Each dimension may reach 50 and their product 900. The last row meets both limits at once.
  const Case cases[] = {
      {"start-up 15 x 15", 15, 15, 225},
      {"one record", 1, 1, 1},
      {"900 records, the most held", 30, 30, 900},
      {"50 sets of 18 heights", 50, 18, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumDataSet ds;
    RecordedMessages messages;
    ASSERT_TRUE(ds.AllocateRecords(c.nsets, c.nhts, messages));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(ds.NSets, c.nsets);
    EXPECT_EQ(ds.NHts, c.nhts);
    EXPECT_EQ(ds.NRec, c.nrec);
    EXPECT_TRUE(ds.HoldsRecords());
    // Records 1..NRec are distinct 1024-byte blocks laid out one after another.
    EXPECT_EQ(&ds.Record(1), ds.Records());
    EXPECT_EQ(&ds.Record(c.nrec), ds.Records() + (c.nrec - 1));
    EXPECT_THROW(ds.Record(0), std::out_of_range);
    EXPECT_THROW(ds.Record(c.nrec + 1), std::out_of_range);
    // Points count from 1 as records do, so 0 and 257 lie just outside and 256 is the last one.
    EXPECT_THROW(ds.Value(1, 0), std::out_of_range);
    EXPECT_THROW(ds.Value(1, 257), std::out_of_range);
    EXPECT_NO_THROW(ds.Value(c.nrec, 256));
  }
}

TEST(SpectrumDataSet, RecordGrouping) {
  // With 15 heights to a set, record 17 gives set (17 - 1) / 15 + 1 = 2 and height (17 - 1) % 15 +
  // 1 = 2. Without the subtraction, record 15 would fall into set 2 at height 0 instead of closing
  // set 1.
  EXPECT_EQ(SetOfRecord(17, 15), 2);
  EXPECT_EQ(HeightOfRecord(17, 15), 2);
  EXPECT_EQ(SetOfRecord(15, 15), 1);
  EXPECT_EQ(HeightOfRecord(15, 15), 15);
  EXPECT_EQ(RecordOf(2, 2, 15), 17);
  EXPECT_EQ(RecordOf(1, 15, 15), 15);
  // 900 records at 18 heights run through all 50 sets, so the round trip covers every record of
  // that layout.
  for (int r = 1; r <= 900; ++r) ASSERT_EQ(RecordOf(SetOfRecord(r, 18), HeightOfRecord(r, 18), 18), r);
}

TEST(SpectrumDataSet, RefusedAllocationHoldsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    int nsets, nhts;
    const char* message;
  };
  // The range of each field is a condition of its own: 51 x 1 is only 51 records and is still
  // refused with this text. 50 x 50 is within range and fails on the product instead.
  const char* kRange = "Error:\r\nNSET and NHTS must each lie in 1..50.";
  const Case cases[] = {
      {"930 records", 31, 30,
       "Error:\r\nRequested number of records exceeds the viewer's limit.\r\n(must be NSets*NHts=930<=900)"},
      {"2500 records, both fields at 50", 50, 50,
       "Error:\r\nRequested number of records exceeds the viewer's limit.\r\n(must be NSets*NHts=2500<=900)"},
      {"NSET 51", 51, 1, kRange},
      {"NHTS 51", 1, 51, kRange},
      {"NSET 0", 0, 5, kRange},
      {"NHTS 0", 5, 0, kRange},
      {"negative NSET", -1, 3, kRange},
  };
  TempDir dir;
  const std::string file =
      testing::WriteSpectrum(dir, "a.dat", SpectrumFileContent::Filled(2, testing::kOneBits));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumDataSet ds;
    // The data set is loaded first so that it has a file name and counts to lose; on a fresh one
    // the checks for empty state would pass without proving anything.
    Allocate(ds, 1, 2);
    LoadEvents events;
    ASSERT_TRUE(testing::Load(ds, file, events));
    ds.ReleaseRecords();

    RecordedMessages messages;
    EXPECT_FALSE(ds.AllocateRecords(c.nsets, c.nhts, messages));
    EXPECT_EQ(messages.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(ds.Records(), nullptr);
    EXPECT_EQ(ds.NRec, 0);
    EXPECT_EQ(ds.NSets, 0);
    EXPECT_EQ(ds.NHts, 0);
    EXPECT_FALSE(ds.HoldsRecords());
    // A successful allocation keeps the file name, a refused one empties it.
    EXPECT_TRUE(ds.FileName.empty());
    EXPECT_FALSE(ds.IsLoaded());
    EXPECT_THROW(ds.Record(1), std::out_of_range);
    ds.ReleaseRecords();  // closing the window afterwards is harmless

    // The next Load/Disp with sound dimensions works.
    ASSERT_TRUE(ds.AllocateRecords(1, 2, messages));
    EXPECT_TRUE(testing::Load(ds, file, events));
    EXPECT_TRUE(ds.IsLoaded());
    EXPECT_EQ(ds.Value(2, 256), 1.0f);
  }
}

TEST(SpectrumDataSet, SmallerAllocationLeavesNoRecordBeyondNRec) {
  SpectrumDataSet ds;
  Allocate(ds, 10, 10);
  Allocate(ds, 2, 3);
  EXPECT_EQ(ds.NRec, 6);
  EXPECT_NO_THROW(ds.Record(6));
  // Record 7 was valid among the 100 of the first allocation, so the check must use the new count
  // of 6.
  EXPECT_THROW(ds.Record(7), std::out_of_range);
}

// Records given back are kept for the next allocation on the thread: whatever the last data set
// held must not show through, whether the next one is as large, smaller, or made on another thread.
TEST(SpectrumDataSet, RecordsOfAnEarlierDataSetNeverShowThroughANewAllocation) {
  // The data set is destroyed when the lambda returns, which gives back records still full of -7.0
  // for the next allocation to pick up.
  auto fillAndDrop = [](int nsets, int nhts) {
    SpectrumDataSet ds;
    Allocate(ds, nsets, nhts);
    for (int r = 1; r <= ds.NRec; ++r) ds.Record(r).fill(-7.0f);
  };
  auto expectZero = [](const SpectrumDataSet& ds) {
    for (int r = 1; r <= ds.NRec; ++r)
      for (float v : ds.Record(r)) ASSERT_EQ(v, 0.0f) << "record " << r;
  };
  struct Case {
    const char* name;
    int dropSets, dropHts, nsets, nhts;
  };
  const Case cases[] = {
      {"same size", 50, 18, 50, 18},
      {"smaller", 30, 30, 2, 3},
      {"larger", 2, 3, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillAndDrop(c.dropSets, c.dropHts);
    SpectrumDataSet ds;
    Allocate(ds, c.nsets, c.nhts);
    expectZero(ds);
  }
  // Reallocating the same data set gives back its own records first.
  SpectrumDataSet ds;
  Allocate(ds, 10, 10);
  for (int r = 1; r <= ds.NRec; ++r) ds.Record(r).fill(3.0f);
  Allocate(ds, 10, 10);
  Allocate(ds, 10, 10);
  expectZero(ds);
  // Released on a thread that then ends: the records go back to the system with it.
  std::thread([&] { ds.ReleaseRecords(); }).join();
  // The join has ended the other thread and its release is complete, so Allocate finds no records
  // held and goes straight to allocating.
  Allocate(ds, 10, 10);
  expectZero(ds);
}

TEST(SpectrumDataSet, ReleaseBeforeAnyAllocationChangesNothing) {
  SpectrumDataSet ds;
  ds.ReleaseRecords();
  EXPECT_EQ(ds.NRec, 0);
  EXPECT_FALSE(ds.HoldsRecords());
  EXPECT_EQ(ds.Records(), nullptr);
}

TEST(SpectrumDataSet, ReleaseAndAllocationKeepFileNameAndStatistics) {
  TempDir dir;
  // Many values of 1.0 and a single 2.0 make the second smallest the next different value:
  // SecondMinVal is 2.0, not another 1.0.
  SpectrumFileContent content = SpectrumFileContent::Filled(4, testing::kOneBits);
  content.At(1, 1) = 0x40000000;  // 2.0
  const std::string file = testing::WriteSpectrum(dir, "a.dat", content);
  SpectrumDataSet ds;
  Allocate(ds, 2, 2);
  LoadEvents events;
  ASSERT_TRUE(testing::Load(ds, file, events));

  ds.ReleaseRecords();
  EXPECT_FALSE(ds.HoldsRecords());
  EXPECT_EQ(ds.Records(), nullptr);
  // The file name survives the release, so a name alone does not mean that the values are there;
  // IsLoaded tells the two apart.
  EXPECT_FALSE(ds.IsLoaded());
  EXPECT_EQ(ds.NRec, 4);  // counts stay

  RecordedMessages messages;
  // Nine records are asked for where the file had four, so RecInFile staying at 4 shows that it
  // describes the file and not the allocation.
  ASSERT_TRUE(ds.AllocateRecords(3, 3, messages));
  EXPECT_EQ(ds.FileName, file);
  EXPECT_EQ(ds.MinVal, 1.0f);
  EXPECT_EQ(ds.MaxVal, 2.0f);
  EXPECT_EQ(ds.SecondMinVal, 2.0f);
  EXPECT_EQ(ds.RecInFile, 4);
}

}  // namespace
}  // namespace orrimap
