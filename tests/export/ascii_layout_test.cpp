/*
 * Checks how loaded records become lines of numbers: first the divisor and the value written under
 * the two conversion options, then the text of WriteRows and WriteColumns, caught in a string. The
 * data sets are filled from functions of record and point, so the place of a field can be told
 * from its number. The caller works out the divisor and passes it to the writer together with the
 * options it was made from. The last tests hold both writers to refusing a bad range or a zero
 * divisor before the first character goes out.
 */
#include "export/ascii_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "export/export_messages.h"
#include "export/export_test_support.h"

namespace orrimap {
namespace {

using export_test::Field;
using export_test::Fill;
using export_test::Lines;
using export_test::StringSink;
using export_test::Tagged;

TSaveOptions Conversion(bool normalized, bool forceMinTo0) {
  TSaveOptions o;
  o.Normalized = normalized;
  o.ForceMinTo0 = forceMinTo0;
  return o;
}

TEST(Divisor, IsMaxMinusMinWithForceMinElseMax) {
  EXPECT_EQ(Divisor(Conversion(true, true), 2.0f, 10.0f), 8.0L);
  EXPECT_EQ(Divisor(Conversion(true, false), 2.0f, 10.0f), 10.0L);
  // The divisor follows ForceMinTo0 even for raw data, where WrittenValue leaves it aside.
  EXPECT_EQ(Divisor(Conversion(false, true), 2.0f, 10.0f), 8.0L);
  // Worked out in extended precision: the difference of these floats is not a float.
  EXPECT_EQ(Divisor(Conversion(true, true), 1e-10f, 1e10f),
            static_cast<long double>(1e10f) - static_cast<long double>(1e-10f));
}

TEST(WrittenValue, SubtractsThenDividesInExtendedPrecision) {
  struct Case {
    const char* name;
    bool normalized, force;
    long double expected;  // for v 7, min 1, max 5
  };
  // With min 1 and max 5 the divisor is 5 - 1 = 4 with force min and 5 without. The raw cases get
  // a divisor too, and their 6 and 7 show that it is not applied.
  const Case cases[] = {
      {"normalized, force min", true, true, (7.0L - 1.0L) / 4.0L},
      {"normalized", true, false, 7.0L / 5.0L},
      {"raw, force min", false, true, 6.0L},
      {"raw", false, false, 7.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSaveOptions o = Conversion(c.normalized, c.force);
    EXPECT_EQ(WrittenValue(7.0f, o, 1.0f, Divisor(o, 1.0f, 5.0f)), c.expected);
  }
  // 1/3 keeps the long double's 64 bits, not a double's 53.
  TSaveOptions o = Conversion(true, false);
  long double third = WrittenValue(1.0f, o, 0.0f, Divisor(o, 0.0f, 3.0f));
  EXPECT_EQ(third, 1.0L / 3.0L);
  EXPECT_NE(third, static_cast<long double>(1.0 / 3.0));
}

TEST(WriteLines, FileSizeFollowsArrangementAndRange) {
  SpectrumDataSet ds;
  Fill(ds, 15, 15, Tagged);
  struct Case {
    const char* name;
    bool byRow;
    RecordRange range;
    std::size_t bytes, lines, lineBytes;
  };
  // A field takes 15 bytes and a line end 2. By row, a line is 256 x 15 + 2 = 3842 bytes and 225
  // of them make 864450. By column there are 256 lines whatever the range: 256 x (15 + 2) = 4352
  // for one record, 256 x (15 x 15 + 2) = 58112 for fifteen. The line lengths leave out CR LF.
  const Case cases[] = {
      {"Row, 1 Record", true, {37, 37}, 3842, 1, 3840},
      {"Column, 1 Record", false, {37, 37}, 4352, 256, 15},
      {"Column, 1 Set of NHts 15", false, {31, 45}, 58112, 256, 225},
      {"Row, All Data of NRec 225", true, {1, 225}, 864450, 225, 3840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSaveOptions o = Conversion(false, false);
    o.ByRow = c.byRow;
    StringSink out;
    if (c.byRow)
      WriteRows(out, ds, c.range, Divisor(o, ds.MinVal, ds.MaxVal), o);
    else
      WriteColumns(out, ds, c.range, Divisor(o, ds.MinVal, ds.MaxVal), o);
    EXPECT_EQ(out.text.size(), c.bytes);
    std::vector<std::string> lines = Lines(out.text);
    ASSERT_EQ(lines.size(), c.lines);
    for (const std::string& line : lines) ASSERT_EQ(line.size(), c.lineBytes);
    // An ASSERT, so that a wrong text stops at its first bad character instead of reporting up to
    // 864450 of them.
    for (char ch : out.text) ASSERT_TRUE(ch == ' ' || ch == '\r' || ch == '\n' || (ch > ' ' && ch < 127));
  }
}

TEST(WriteRows, OneLinePerRecordPointsAscending) {
  SpectrumDataSet ds;
  Fill(ds, 15, 15, Tagged);
  TSaveOptions o = Conversion(false, false);
  StringSink out;
  WriteRows(out, ds, {1, 225}, Divisor(o, ds.MinVal, ds.MaxVal), o);
  std::vector<std::string> lines = Lines(out.text);
  ASSERT_EQ(lines.size(), 225u);
  // The values read as record + point / 1000: point 128 of record 225 is 225.128. Six digits are
  // just enough to keep all three decimals of a record number above 99.
  EXPECT_EQ(Field(lines[0], 0), "  1.00100E+0000");      // record 1, point 1
  EXPECT_EQ(Field(lines[0], 255), "  1.25600E+0000");    // record 1, point 256
  EXPECT_EQ(Field(lines[224], 0), "  2.25001E+0002");    // record 225, point 1
  EXPECT_EQ(Field(lines[224], 127), "  2.25128E+0002");  // record 225, point 128
}

TEST(WriteColumns, OneLinePerPointRecordsAscending) {
  SpectrumDataSet ds;
  Fill(ds, 15, 15, Tagged);
  TSaveOptions o = Conversion(false, false);
  o.ByRow = false;
  StringSink out;
  WriteColumns(out, ds, {31, 45}, Divisor(o, ds.MinVal, ds.MaxVal), o);
  std::vector<std::string> lines = Lines(out.text);
  ASSERT_EQ(lines.size(), 256u);
  // The line is the point less 1 and the field is the record less 31, the first of the range:
  // record 34 is field 3.
  EXPECT_EQ(Field(lines[0], 0), "  3.10010E+0001");    // point 1 of record 31
  EXPECT_EQ(Field(lines[0], 14), "  4.50010E+0001");   // point 1 of record 45
  EXPECT_EQ(Field(lines[255], 0), "  3.12560E+0001");  // point 256 of record 31
  EXPECT_EQ(Field(lines[99], 3), "  3.41000E+0001");   // point 100 of record 34
}

// Every field of a written text as a number.
std::vector<double> Values(const std::string& text) {
  std::vector<double> values;
  // Cutting by width and not at spaces keeps a field that has slipped out of its columns from
  // being read as if it were in place; strtod skips the blanks in front of the number.
  for (const std::string& line : Lines(text))
    for (std::size_t i = 0; i < line.size() / kFieldWidth; ++i)
      values.push_back(std::strtod(Field(line, i).c_str(), nullptr));
  return values;
}

TEST(WriteRows, ConversionsKeepTheirPromisedRanges) {
  // Values from -2 to 5.5 in steps of 1/32; 1.5 among them.
  SpectrumDataSet ds;
  // Counted through both records, value n (0 to 511) is -2 + n / 64: n 224 is 1.5 and n 511 is
  // 5.984375. Steps of 1/64 are exact in a float, so the minimum and maximum can be compared for
  // equality.
  Fill(ds, 1, 2,
       [](int r, int p) { return -2.0f + static_cast<float>((r - 1) * 256 + p - 1) / 32.0f * 0.5f; });
  ASSERT_EQ(ds.MinVal, -2.0f);
  ASSERT_EQ(ds.MaxVal, 5.984375f);
  auto write = [&](bool normalized, bool force) {
    TSaveOptions o = Conversion(normalized, force);
    StringSink out;
    WriteRows(out, ds, {1, 2}, Divisor(o, ds.MinVal, ds.MaxVal), o);
    return out.text;
  };
  {
    SCOPED_TRACE("normalized, force min: min is 0, max is 1, nothing outside 0..1");
    std::string text = write(true, true);
    std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(Field(lines[0], 0), "  0.00000E+0000");
    EXPECT_EQ(Field(lines[1], 255), "  1.00000E+0000");
    for (double v : Values(text)) ASSERT_TRUE(v >= 0.0 && v <= 1.0) << v;
  }
  {
    SCOPED_TRACE("normalized: max is 1, negative values stay negative");
    std::vector<std::string> lines = Lines(write(true, false));
    EXPECT_EQ(Field(lines[1], 255), "  1.00000E+0000");
    EXPECT_EQ(Field(lines[0], 0), " -3.34204E-0001");  // -2 / 5.984375
  }
  {
    SCOPED_TRACE("raw: every value as loaded");
    std::vector<std::string> lines = Lines(write(false, false));
    EXPECT_EQ(Field(lines[0], 0), " -2.00000E+0000");
    EXPECT_EQ(Field(lines[0], 224), "  1.50000E+0000");
  }
  {
    SCOPED_TRACE("raw, force min: the smallest is 0, nothing negative");
    std::string text = write(false, true);
    EXPECT_EQ(Field(Lines(text)[0], 0), "  0.00000E+0000");
    for (double v : Values(text)) ASSERT_GE(v, 0.0);
  }
}

TEST(WriteLines, RefuseRangesBeyondTheLoadedRecords) {
  SpectrumDataSet ds;
  Fill(ds, 3, 5, Tagged);
  TSaveOptions o = Conversion(false, false);
  // With 3 x 5 = 15 records loaded: a start before record 1, an end one past the last, a range
  // wholly past it, and a range that ends before it starts.
  const RecordRange bad[] = {{0, 1}, {1, 16}, {16, 16}, {5, 4}};
  for (RecordRange r : bad) {
    SCOPED_TRACE(std::to_string(r.FirstRec) + ".." + std::to_string(r.LastRec));
    StringSink out;
    EXPECT_THROW(WriteRows(out, ds, r, 1.0L, o), std::out_of_range);
    EXPECT_THROW(WriteColumns(out, ds, r, 1.0L, o), std::out_of_range);
    EXPECT_EQ(out.text, "");
  }
  // With nothing loaded even record 1 is out of range.
  SpectrumDataSet empty;
  StringSink out;
  EXPECT_THROW(WriteRows(out, empty, {1, 1}, 1.0L, o), std::out_of_range);
}

TEST(WriteLines, NormalizingByZeroWritesNothing) {
  SpectrumDataSet ds;
  // All values are 4, so with force min the divisor is 4 - 4 = 0.
  Fill(ds, 1, 3, [](int, int) { return 4.0f; });
  TSaveOptions o = Conversion(true, true);
  StringSink out;
  EXPECT_THROW(WriteRows(out, ds, {1, 3}, Divisor(o, ds.MinVal, ds.MaxVal), o), ExportError);
  EXPECT_THROW(WriteColumns(out, ds, {1, 3}, Divisor(o, ds.MinVal, ds.MaxVal), o), ExportError);
  EXPECT_EQ(out.text, "");
  // Raw data does not divide: the same divisor is harmless.
  o.Normalized = false;
  // ForceMinTo0 is still on, so each value is written as 4 - 4 = 0.
  WriteRows(out, ds, {1, 1}, Divisor(o, ds.MinVal, ds.MaxVal), o);
  EXPECT_EQ(Field(out.text, 0), "  0.00000E+0000");
}

}  // namespace
}  // namespace orrimap
