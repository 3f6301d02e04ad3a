// The document the windows share: where the current record stands after each way a load ends,
// and the signals that tell the windows.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "gui/SpectrumDocument.h"
#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

using test_support::SpectrumFileContent;
using test_support::TempDir;

// Drives one document through allocation, loading, record selection, option changes and release,
// checking its state and the signals it sends. A test first loads 9 records as 3 x 3, then acts on
// that document, so the expected values build on record 1 being current and on the signals already
// counted. Each load goes through Allocate and then Load, and the two report separately: an
// allocation alone already changes the data set, though nothing is loaded yet. Signal counts are
// cumulative within a test, so adding or moving a call shifts the numbers expected after it.
class SpectrumDocumentTest : public ::testing::Test {
 protected:
  // Loads `name` into nsets x nhts records; returns whether it loaded.
  bool LoadInto(const std::string& name, int nsets, int nhts, LoadOrigin origin = LoadOrigin::kUser) {
    // The records must be allocated before the load fills them. A refused allocation ends here, so
    // Load never runs and false can come from either step.
    if (!doc.Allocate(nsets, nhts, messages)) return false;
    return static_cast<bool>(doc.Load(LoadRequest{name, '.'}, messages, nullptr, origin));
  }
  // The file name depends on `n` alone, so a second call with the same count writes the same path
  // again.
  std::string Records(int n) {
    return test_support::WriteSpectrum(dir, "r" + std::to_string(n) + ".dat",
                                       SpectrumFileContent::Filled(n, test_support::Bits(1.0f)));
  }

  // Members are destroyed in reverse order, so the document goes before the messages and the
  // directory its files are in.
  TempDir dir;
  RecordedMessages messages;
  SpectrumDocument doc;
};

TEST_F(SpectrumDocumentTest, CurrentRecordAfterEachWayALoadEnds) {
  struct Case {
    const char* name;
    int before;  // the current record after an earlier load of 9 records
    int nsets, nhts;
    const char* file;  // "ok" (4 records), "short" (a size of no whole records), "missing"
    int after;
    LoadOrigin origin = LoadOrigin::kUser;
  };
  const Case cases[] = {
      {"a successful load starts at record 1", 7, 2, 2, "ok", 1},
      {"a refused file starts again at record 1", 7, 2, 2, "short", 1},
      {"a missing file keeps the record, brought within the new records", 7, 2, 2, "missing", 4},
      {"a missing file keeps a record that is still there", 3, 2, 2, "missing", 3},
      {"a followed file keeps the record", 3, 2, 2, "ok", 3, LoadOrigin::kFollowed},
      {"a followed file keeps it within its records", 7, 2, 2, "ok", 4, LoadOrigin::kFollowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading 9 records anew puts each case on the same footing, whatever the case before left
    // behind, and makes 7 a record that can be chosen.
    ASSERT_TRUE(LoadInto(Records(9), 3, 3));
    doc.SetCurrentRecord(c.before);
    // A record out of range is ignored silently, so this confirms the starting point before the
    // load under test.
    ASSERT_EQ(doc.CurrentRecord(), c.before);
    const std::string kind = c.file;
    // 1030 bytes are one record of 1024 bytes and 6 over. The missing file is only named, so its
    // allocation succeeds and the load fails.
    const std::string name = kind == "ok"      ? Records(4)
                             : kind == "short" ? test_support::WriteZeros(dir, "short.dat", 1030)
                                               : dir.File("missing.dat");
    EXPECT_EQ(LoadInto(name, c.nsets, c.nhts, c.origin), kind == "ok");
    EXPECT_EQ(doc.CurrentRecord(), c.after);
    EXPECT_EQ(doc.Origin(), kind == "ok" ? c.origin : LoadOrigin::kUser);
  }
}

TEST_F(SpectrumDocumentTest, ARefusedAllocationLeavesNoCurrentRecord) {
  ASSERT_TRUE(LoadInto(Records(9), 3, 3));
  EXPECT_FALSE(doc.Allocate(30, 31, messages));  // 930 records: more than the viewer holds
  // 0 stands for no current record; the 9 records loaded before are gone too, not kept as a
  // fallback.
  EXPECT_EQ(doc.CurrentRecord(), 0);
  EXPECT_FALSE(doc.IsLoaded());
}

TEST_F(SpectrumDocumentTest, OnlyRecordsThatExistCanBeMadeCurrent) {
  ASSERT_TRUE(LoadInto(Records(9), 3, 3));
  // Both sides of the range 1 to 9. A refused number leaves record 1, where the load put it,
  // instead of being clamped: 10 does not become 9.
  for (const int refused : {0, -1, 10}) {
    doc.SetCurrentRecord(refused);
    EXPECT_EQ(doc.CurrentRecord(), 1) << refused;
  }
  doc.SetCurrentRecord(9);
  EXPECT_EQ(doc.CurrentRecord(), 9);
}

TEST_F(SpectrumDocumentTest, EveryChangeIsToldOnceAndOnlyAChangeIsTold) {
  QSignalSpy data(&doc, &SpectrumDocument::DataSetChanged);
  QSignalSpy record(&doc, &SpectrumDocument::CurrentRecordChanged);
  QSignalSpy options(&doc, &SpectrumDocument::OptionsChanged);
  ASSERT_TRUE(LoadInto(Records(9), 3, 3));
  EXPECT_EQ(data.count(), 2);  // allocated, loaded
  EXPECT_EQ(record.count(), 1);
  doc.SetCurrentRecord(5);
  doc.SetCurrentRecord(5);
  // One from the load and one from the first move to 5; the repeated 5 adds none.
  EXPECT_EQ(record.count(), 2);
  EXPECT_EQ(record.last().at(0).toInt(), 5);
  // Inverting the value as it stands makes this a change whatever the default is, while handing
  // the same options back is none.
  doc.SetForceMinTo0(!doc.Options().forceMinTo0);
  doc.SetOptions(doc.Options());
  EXPECT_EQ(options.count(), 1);
  doc.Release();
  EXPECT_EQ(data.count(), 3);
  EXPECT_FALSE(doc.IsLoaded());
}

// Between the allocation and the load the records hold nothing: no window takes them for the
// file loaded before.
TEST_F(SpectrumDocumentTest, RecordsAllocatedForALoadAreNotLoadedYet) {
  // Loaded as followed so that the return to kUser after the allocation below can be seen.
  ASSERT_TRUE(LoadInto(Records(9), 3, 3, LoadOrigin::kFollowed));
  std::vector<bool> loadedWhenTold;
  // Connected after the first load, so it hears only the allocation below. It reads the state
  // during the signal, as a window would, which requires the document to be marked not loaded
  // before it tells.
  QObject::connect(&doc, &SpectrumDocument::DataSetChanged,
                   [&] { loadedWhenTold.push_back(doc.IsLoaded()); });
  ASSERT_TRUE(doc.Allocate(3, 3, messages));
  EXPECT_FALSE(doc.IsLoaded());
  EXPECT_EQ(doc.Origin(), LoadOrigin::kUser);
  EXPECT_EQ(loadedWhenTold, std::vector<bool>{false});
}

TEST_F(SpectrumDocumentTest, NewMomentsAreToldAndComputedWithTheOptionsAsTheyStandThen) {
  QSignalSpy told(&doc, &SpectrumDocument::MomentsChanged);
  ASSERT_TRUE(LoadInto(Records(9), 3, 3));
  EXPECT_EQ(told.count(), 2);  // allocated, loaded
  ASSERT_EQ(doc.AllMoments().RecordCount(), 9);
  EXPECT_EQ(doc.AllMoments().options, MomentOptions{});
  ASSERT_NE(doc.AllMoments().CleanedOf(9), nullptr);  // the cross-section draws them

  MomentOptions averaged;
  averaged.averages = 16;
  averaged.continuity = false;
  doc.SetMomentOptions(averaged);
  doc.SetMomentOptions(averaged);
  // The 2 from the load and 1 for the new options; setting equal options again adds none. The unit
  // then makes 4 and the release 5.
  EXPECT_EQ(told.count(), 3);
  EXPECT_EQ(doc.AllMoments().options, averaged);
  doc.SetPointUnit("m s-1");
  doc.SetPointUnit("m s-1");
  EXPECT_EQ(told.count(), 4);
  EXPECT_EQ(doc.PointUnit(), "m s-1");
  // What the display shows changes nothing of the moments.
  doc.SetMomentsShown(!doc.Options().moments);
  doc.SetCurrentRecord(4);
  EXPECT_EQ(told.count(), 4);
  doc.Release();
  EXPECT_EQ(told.count(), 5);
  EXPECT_TRUE(doc.AllMoments().Empty());
}

}  // namespace
}  // namespace orrimap
