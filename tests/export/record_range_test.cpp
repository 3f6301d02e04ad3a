/*
 * Checks how a save region and its set and height selectors become a first and last record, which
 * selectors each region uses, and how the export file's default name comes from the data file's
 * name. The tests are tables of named cases, each run under a trace that names it, and they share
 * just the helper that builds the options. No data set is needed: the layout enters as two plain
 * numbers, heights per set and records in all.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "export/save_options.h"

namespace orrimap {
namespace {

// The selectors are narrowed to 16 bits, so a case must keep them within 0 to 65535; a negative or
// larger number would wrap to another selector without notice.
TSaveOptions Options(TSaveRegion region, int set, int height) {
  TSaveOptions o;
  o.Region = region;
  o.SetNo = static_cast<std::uint16_t>(set);
  o.HeightNo = static_cast<std::uint16_t>(height);
  return o;
}

TEST(GetRecordRange, GivesTheRecordsOfEachRegion) {
  struct Case {
    const char* name;
    TSaveRegion region;
    int set, height, nhts, nrec;
    int first, last;
  };
  // Records count from 1, set after set, so a record is (set - 1) * nhts + height. Set 3, height 7
  // of 15 gives 2 * 15 + 7 = 37, and the whole of set 3 runs from 31 to 45. In the last case set
  // 60 starts at 59 * 15 + 1 = 886 and ends at 900.
  const Case cases[] = {
      {"1 Record, NSET 3 NHTS 7", TSaveRegion::srOneRecord, 3, 7, 15, 225, 37, 37},
      {"1 Set, NSET 3", TSaveRegion::srOneSet, 3, 7, 15, 225, 31, 45},
      {"All Data", TSaveRegion::srAllData, 3, 7, 15, 225, 1, 225},
      {"last record", TSaveRegion::srOneRecord, 15, 15, 15, 225, 225, 225},
      {"first record", TSaveRegion::srOneRecord, 1, 1, 15, 225, 1, 1},
      {"last set", TSaveRegion::srOneSet, 15, 1, 15, 225, 211, 225},
      {"1 Set ignores the height", TSaveRegion::srOneSet, 2, 99, 15, 225, 16, 30},
      {"All Data ignores both selectors", TSaveRegion::srAllData, 0, 0, 15, 225, 1, 225},
      {"one set of one height", TSaveRegion::srOneRecord, 1, 1, 1, 1, 1, 1},
      {"900 records", TSaveRegion::srOneSet, 60, 1, 15, 900, 886, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordRange r = GetRecordRange(Options(c.region, c.set, c.height), c.nhts, c.nrec);
    EXPECT_EQ(r.FirstRec, c.first);
    EXPECT_EQ(r.LastRec, c.last);
  }
}

TEST(GetRecordRange, RefusesSelectionsOutsideTheLoadedRecords) {
  struct Case {
    const char* name;
    TSaveRegion region;
    int set, height, nhts, nrec;
  };
  // Checking the computed record alone is not enough: set 1, height 16 of 15 gives 16, which
  // exists but is height 1 of set 2. Hence the height has to be held against nhts as well. With
  // nothing loaded even All Data throws, since a range from 1 to 0 names no record.
  const Case cases[] = {
      {"record of a set beyond NSets", TSaveRegion::srOneRecord, 16, 1, 15, 225},
      {"set beyond NSets", TSaveRegion::srOneSet, 16, 1, 15, 225},
      {"set 0", TSaveRegion::srOneSet, 0, 1, 15, 225},
      {"record of set 0", TSaveRegion::srOneRecord, 0, 15, 15, 225},
      {"height 0", TSaveRegion::srOneRecord, 1, 0, 15, 225},
      {"height beyond NHts names another set's record", TSaveRegion::srOneRecord, 1, 16, 15, 225},
      {"largest selector values", TSaveRegion::srOneRecord, 65535, 65535, 50, 900},
      {"nothing loaded, All Data", TSaveRegion::srAllData, 1, 1, 0, 0},
      {"nothing loaded, 1 Record", TSaveRegion::srOneRecord, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(GetRecordRange(Options(c.region, c.set, c.height), c.nhts, c.nrec), std::out_of_range);
  }
}

TEST(SelectorEnabling, FollowsTheRegion) {
  struct Case {
    const char* name;
    TSaveRegion region;
    bool set, height;
  };
  const Case cases[] = {
      {"1 Record", TSaveRegion::srOneRecord, true, true},
      {"1 Set", TSaveRegion::srOneSet, true, false},
      {"All Data", TSaveRegion::srAllData, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetSelectorEnabled(c.region), c.set);
    EXPECT_EQ(HeightSelectorEnabled(c.region), c.height);
  }
}

TEST(DefaultExportName, ReplacesTheExtensionOfTheLastName) {
  struct Case {
    const char* name;
    const char* file;
    const char* separators;
    const char* expected;
  };
  // Just a dot after the last separator starts an extension. The separators are passed in, so both
  // path styles can be checked on one platform. With "/" alone, "a.b\run1" is a single name and is
  // cut at its dot to "a"; with the colon in the list, the dot in "a.b:run1" lies before the name
  // and stays.
  const Case cases[] = {
      {"drive path", "C:\\data\\run1.tl", "\\/:", "C:\\data\\run1.ASC"},
      {"no extension", "C:\\data\\run1", "\\/:", "C:\\data\\run1.ASC"},
      {"dot in a folder only", "C:\\my.data\\run1", "\\/:", "C:\\my.data\\run1.ASC"},
      {"two dots", "C:\\data\\run1.old.tl", "\\/:", "C:\\data\\run1.old.ASC"},
      {"nothing loaded", "", "\\/:", ".ASC"},
      {"dot before a drive colon", "a.b:run1", "\\/:", "a.b:run1.ASC"},
      {"lower-case extension", "C:\\data\\run1.asc", "\\/:", "C:\\data\\run1.ASC"},
      {"posix path", "/data/run1.tl", "/", "/data/run1.ASC"},
      {"posix dot in a folder only", "/my.data/run1", "/", "/my.data/run1.ASC"},
      {"posix two dots", "/data/run1.old.tl", "/", "/data/run1.old.ASC"},
      {"posix backslash is part of the name", "/data/a.b\\run1", "/", "/data/a.ASC"},
      {"name ending in a dot", "/data/run1.", "/", "/data/run1.ASC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DefaultExportName(c.file, c.separators), c.expected);
  }
#ifndef _WIN32
  EXPECT_EQ(DefaultExportName("/my.data/run1"), "/my.data/run1.ASC");
#endif
}

}  // namespace
}  // namespace orrimap
