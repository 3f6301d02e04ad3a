// The whole road from the bytes of a file to what the viewer shows and writes, against the
// plain value-by-value forms: the load's statistics, the palette indices in all four scalings
// (both forms of the pass), every export combination, field by field, and the spectral moments
// of every record with the cleaning steps, the peaks and the echo on and off, bit for bit. Any
// difference aborts.
//
// Input: byte 0 chooses NSET (1..50), byte 1 NHTS (1..50), bytes 2 and 3 the set and height an
// export of one record or one set writes, and the settings of the moments (DrawnSettings); the
// rest is the spectrum file.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "export/ascii_layout.h"
#include "export/export_messages.h"
#include "export/export_number.h"
#include "export/save_options.h"
#include "export/text_sink.h"
#include "map/intensity_scaling.h"
#include "moments/dataset_moments.h"
#include "moments/spectral_moments.h"

namespace orrimap::fuzz {
namespace {

[[noreturn]] void Differs(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Differs(what);
}

std::uint32_t BitsOf(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

// The file, held in memory and reached by name as any file is.
class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(::memfd_create("spectrum", MFD_CLOEXEC)) {
    if (fd_ < 0 || (size > 0 && ::write(fd_, data, size) != static_cast<ssize_t>(size))) Differs("memfd");
    name_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { ::close(fd_); }
  const std::string& Name() const { return name_; }

 private:
  int fd_;
  std::string name_;
};

// The load as its steps are stated, value by value, on the file's bytes.
struct ReferenceLoad {
  bool loaded = false;
  int negatives = 0;
  float minVal = kMinStart, maxVal = kMaxStart, secondMinVal = kNoSecondMin;

  ReferenceLoad(const std::uint8_t* file, std::size_t size, int nrec) {
    const std::size_t units = size / 1024;
    const std::size_t rest = size % 1024;
    if (units > 65535 || (rest != 0 && rest != 128) || static_cast<std::size_t>(nrec) > units) return;
    const std::uint8_t* p = file + rest;
    std::vector<float> values(static_cast<std::size_t>(nrec) * 256);
    for (float& v : values) {
      const std::uint32_t u =
          std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
      std::memcpy(&v, &u, sizeof v);
      p += 4;
    }
    for (float v : values) {
      if (std::isnan(v)) return;
      if (v > maxVal) maxVal = v;
      if (v < minVal) minVal = v;
      if (v < 0.0f) ++negatives;
    }
    for (float v : values)
      if (v < secondMinVal && v > minVal) secondMinVal = v;
    loaded = true;
  }
};

void CheckScalings(SpectrumDataSet& ds) {
  for (const bool logScale : {false, true}) {
    for (const bool forceMinTo0 : {false, true}) {
      const DisplayOptions options{8, logScale, forceMinTo0};
      const ScalingParams p = MakeScalingParams(ds.MinVal, ds.MaxVal, ds.SecondMinVal, logScale, forceMinTo0);
      const std::vector<std::uint8_t> fast = ComputePaletteIndices(ds, options);
      const std::vector<std::uint8_t> portable = detail::ComputePaletteIndicesPortable(ds, options);
      for (int r = 1; r <= ds.NRec; ++r)
        for (int pt = 1; pt <= 256; ++pt) {
          const std::size_t i = std::size_t(r - 1) * 256 + std::size_t(pt - 1);
          const int want = PaletteIndexReference(ds.Value(r, pt), p);
          Expect(fast.at(i) == want && portable.at(i) == want,
                 "palette index of record " + std::to_string(r) + " point " + std::to_string(pt) +
                     (logScale ? " (Log10" : " (Linear") + (forceMinTo0 ? ", checked)" : ", unchecked)"));
        }
    }
  }
}

class StringSink : public TextSink {
 public:
  void Write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;
};

// Every field of one conversion, as its layout is stated: a space and the 14-character number
// of the value, less MinVal with "force min. to 0", divided by the divisor when normalized.
// Worked out once per conversion; the regions and arrangements only pick and order them. The
// number itself comes from the fast formatter, which the export_number harness holds to the
// plain one on any value (the plain one here would slow this harness tenfold).
std::vector<std::string> ReferenceFields(const SpectrumDataSet& ds, bool normalized, bool forceMinTo0) {
  const long double min = ds.MinVal;
  const long double divisor = forceMinTo0 ? static_cast<long double>(ds.MaxVal) - min : ds.MaxVal;
  std::vector<std::string> fields;
  fields.reserve(std::size_t(ds.NRec) * 256);
  for (int r = 1; r <= ds.NRec; ++r)
    for (int p = 1; p <= 256; ++p) {
      long double v = ds.Value(r, p);
      if (forceMinTo0) v -= min;
      if (normalized) v /= divisor;
      fields.push_back(" " + FormatExportNumber(v));
    }
  return fields;
}

std::string ReferenceExport(const std::vector<std::string>& fields, RecordRange range, bool byRow) {
  const auto field = [&](int r, int p) -> const std::string& {
    return fields[std::size_t(r - 1) * 256 + std::size_t(p - 1)];
  };
  std::string text;
  if (byRow) {
    for (int r = range.FirstRec; r <= range.LastRec; ++r) {
      for (int p = 1; p <= 256; ++p) text += field(r, p);
      text += "\r\n";
    }
  } else {
    for (int p = 1; p <= 256; ++p) {
      for (int r = range.FirstRec; r <= range.LastRec; ++r) text += field(r, p);
      text += "\r\n";
    }
  }
  return text;
}

void CheckExports(const SpectrumDataSet& ds, int set, int height) {
  for (const bool normalized : {false, true})
    for (const bool forceMinTo0 : {false, true}) {
      TSaveOptions o;
      o.SetNo = static_cast<std::uint16_t>(set);
      o.HeightNo = static_cast<std::uint16_t>(height);
      o.Normalized = normalized;
      o.ForceMinTo0 = forceMinTo0;
      const long double divisor = Divisor(o, ds.MinVal, ds.MaxVal);
      const bool refused = normalized && divisor == 0;
      const std::vector<std::string> fields =
          refused ? std::vector<std::string>() : ReferenceFields(ds, normalized, forceMinTo0);
      for (const TSaveRegion region :
           {TSaveRegion::srOneRecord, TSaveRegion::srOneSet, TSaveRegion::srAllData})
        for (const bool byRow : {false, true}) {
          o.Region = region;
          o.ByRow = byRow;
          const RecordRange range = GetRecordRange(o, ds.NHts, ds.NRec);
          StringSink out;
          try {
            if (byRow)
              WriteRows(out, ds, range, divisor, o);
            else
              WriteColumns(out, ds, range, divisor, o);
          } catch (const ExportError&) {
            Expect(refused, "export refused with a divisor of " + std::to_string(double(divisor)));
            continue;
          }
          Expect(!refused, "export written with a divisor of 0");
          Expect(out.text == ReferenceExport(fields, range, byRow),
                 std::string("export text, region ") + std::to_string(int(region)) +
                     (normalized ? " normalized" : " raw") + (byRow ? " rows" : " columns") +
                     (forceMinTo0 ? " force min." : ""));
        }
    }
}

// Bit for bit, any NaN with any NaN.
bool SameNumber(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

void ExpectSameNumber(const char* name, double a, double b, const std::string& where) {
  Expect(SameNumber(a, b), std::string(name) + " of " + where);
}

// The moments' fields shared by a record and a peak, bit for bit.
template <typename Moments>
void ExpectSameRegionMoments(const Moments& fast, const Moments& reference, const std::string& where) {
  ExpectSameNumber("signal_power", fast.signalPower, reference.signalPower, where);
  ExpectSameNumber("snr", fast.snrDb, reference.snrDb, where);
  ExpectSameNumber("doppler_shift", fast.dopplerShift, reference.dopplerShift, where);
  ExpectSameNumber("spectral_width", fast.spectralWidth, reference.spectralWidth, where);
  ExpectSameNumber("skewness", fast.skewness, reference.skewness, where);
  ExpectSameNumber("kurtosis", fast.kurtosis, reference.kurtosis, where);
}

void ExpectSameMoments(const RecordMoments& fast, const RecordMoments& reference, const std::string& where) {
  ExpectSameNumber("noise_level", fast.noiseLevel, reference.noiseLevel, where);
  ExpectSameNumber("noise_max", fast.noiseMax, reference.noiseMax, where);
  ExpectSameNumber("noise_std", fast.noiseStd, reference.noiseStd, where);
  Expect(fast.noisePoints == reference.noisePoints, "noise_points of " + where);
  Expect(fast.peakPoint == reference.peakPoint, "peak_point of " + where);
  Expect(fast.leftPoint == reference.leftPoint, "left_point of " + where);
  Expect(fast.rightPoint == reference.rightPoint, "right_point of " + where);
  Expect(fast.signalPoints == reference.signalPoints, "signal_points of " + where);
  ExpectSameRegionMoments(fast, reference, where);
  Expect(fast.flags == reference.flags, "flags of " + where);
}

void ExpectSamePeak(const PeakMoments& fast, const PeakMoments& reference, const std::string& where) {
  Expect(fast.peakPoint == reference.peakPoint && fast.leftPoint == reference.leftPoint &&
             fast.rightPoint == reference.rightPoint && fast.signalPoints == reference.signalPoints &&
             fast.wrapsAround == reference.wrapsAround,
         "points of " + where);
  ExpectSameRegionMoments(fast, reference, where);
}

// Settings drawn from two of the input's leading bytes, every step on or off among them:
// a: averages (bits 0-3), interference (bit 4), the clutter notch's most points (bits 5-7);
// b: minimum width (bits 0-2), continuity (bit 3), the minimum of noise points (bits 4-5), the
// point step (bits 6-7); the most peaks from both.
MomentOptions DrawnSettings(std::uint8_t a, std::uint8_t b) {
  const int clutter[] = {0, 1, 2, 3, 6, 12, 40, 127};
  const int minimum[] = {0, 1, 32, 256};
  return {.averages = a % 16 + 1,
          .minWidth = b % 8,
          .pointStep = 0.5 + b / 64,
          .clutter = clutter[a >> 5],
          .interference = (a & 0x10) != 0,
          .minNoisePoints = minimum[(b >> 4) & 3],
          .maxPeaks = 1 + ((a ^ b) >> 5) % kMostPeaks,
          .continuity = (b & 0x08) != 0};
}

// The moments of the whole data set, profile by profile, with the defaults, with every step off
// and with settings drawn from the input's leading bytes, against the reference: every record's
// fields, its peaks and its cleaned copy. With every step off each record is its own moments,
// against the single-record reference too.
void CheckMoments(const SpectrumDataSet& ds, std::uint8_t a, std::uint8_t b) {
  const MomentOptions settings[] = {
      {}, PlainMomentOptions(), DrawnSettings(a, b), PlainMomentOptions(DrawnSettings(a, b))};
  const std::span<const SpectrumRecord> records(ds.Records(), std::size_t(ds.NRec));
  for (const MomentOptions& o : settings) {
    const DataSetMoments fast = ComputeDataSetMoments(ds, o, KeepCleaned::kYes);
    const DataSetMoments reference = DataSetMomentsReference(records, ds.NHts, o);
    Expect(fast.RecordCount() == ds.NRec && reference.RecordCount() == ds.NRec, "moments of every record");
    const std::string with = ", averages " + std::to_string(o.averages) + ", min. width " +
                             std::to_string(o.minWidth) + ", clutter " + std::to_string(o.clutter) +
                             (o.interference ? ", interference" : "") + ", min. noise points " +
                             std::to_string(o.minNoisePoints) + ", peaks " + std::to_string(o.maxPeaks) +
                             (o.continuity ? ", continuity" : "");
    for (int r = 1; r <= ds.NRec; ++r) {
      const std::string where = "record " + std::to_string(r) + with;
      const RecordMoments& m = fast.Record(r);
      const RecordMoments& want = reference.Record(r);
      ExpectSameMoments(m, want, where);
      Expect(m.peakCount == want.peakCount && m.echoPeak == want.echoPeak, "peaks and echo of " + where);
      Expect(SameNumber(m.unfoldedShift, want.unfoldedShift), "unfolded_shift of " + where);
      for (int k = 0; k < m.peakCount; ++k)
        ExpectSamePeak(fast.PeaksOf(r)[std::size_t(k)], reference.PeaksOf(r)[std::size_t(k)],
                       "peak " + std::to_string(k) + " of " + where);
      const CleanedRecord& c = *fast.CleanedOf(r);
      const CleanedRecord& cw = *reference.CleanedOf(r);
      Expect(
          std::memcmp(c.values.data(), cw.values.data(), sizeof c.values) == 0 && c.replaced == cw.replaced,
          "cleaned record of " + where);
      if (IsPlain(o)) ExpectSameMoments(m, RecordMomentsReference(ds.Record(r), o), where + " (alone)");
    }
  }
}

}  // namespace
}  // namespace orrimap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orrimap;
  using namespace orrimap::fuzz;
  if (size < 4) return 0;
  const int nsets = data[0] % kMaxSets + 1;
  const int nhts = data[1] % kMaxHeights + 1;
  const int set = data[2] % nsets + 1;
  const int height = data[3] % nhts + 1;
  if (nsets * nhts > kMaxRecords) return 0;
  const std::uint8_t* file = data + 4;
  const std::size_t fileSize = size - 4;

  SpectrumDataSet ds;
  RecordedMessages messages;
  if (!ds.AllocateRecords(nsets, nhts, messages)) Differs("allocation refused");
  const MemoryFile memory(file, fileSize);
  const bool loaded = static_cast<bool>(LoadSpectrumFile(ds, LoadRequest{memory.Name(), '.'}, messages));
  const ReferenceLoad expected(file, fileSize, ds.NRec);
  Expect(loaded == expected.loaded, loaded ? "loaded what should fail" : "failed what should load");
  if (!loaded) return 0;
  Expect(BitsOf(ds.MinVal) == BitsOf(expected.minVal), "MinVal");
  Expect(BitsOf(ds.MaxVal) == BitsOf(expected.maxVal), "MaxVal");
  Expect(BitsOf(ds.SecondMinVal) == BitsOf(expected.secondMinVal), "SecondMinVal");
  Expect(messages.messages.size() == static_cast<std::size_t>(expected.negatives),
         "one message per negative value");
  CheckScalings(ds);
  CheckExports(ds, set, height);
  CheckMoments(ds, data[2], data[3]);
  return 0;
}
