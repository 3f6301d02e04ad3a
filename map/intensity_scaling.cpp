#include "map/intensity_scaling.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "data/spectrum_dataset.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orrimap {

namespace {

// s x 255 to a palette index: truncated toward zero, kept within the palette. A quotient that
// is not a number (0 / 0, infinity / infinity) gives index 0.
int IndexFromScaled(long double x) {
  if (std::isnan(x) || x <= 0.0L) return 0;
  if (x >= 255.0L) return 255;
  return static_cast<int>(x);
}

// --- The fast pass -------------------------------------------------------------------------
//
// The pass works the same steps in double (or single) precision and asks the extended-
// precision reference only where the shorter arithmetic cannot be sure of the index. Its
// result x for s x 255 differs from the reference's by at most `tol` (bounds below, each with
// a factor 8 to spare). The index changes only where x crosses one of the integers 1..255
// (below 1 everything is 0, above 255 everything is 255), so a cell whose x lies farther than
// `tol` from each of those integers gets the same index either way. Cells near such an
// integer, cells whose x is not finite or lies far outside 0..255, and in Log10 every cell
// that may fall below the scale floor go to the reference.
//
// Bounds, u = 2^-53 in double, uf = 2^-24 in single precision, |x| <= 512 on the fast path:
//   Linear, single: x = (v - m) x c with c = 255 / R rounded to single: the subtraction, c
//           and the product carry uf each, so |dx| <= 3.01 uf |x| <= 1541 uf.
//   Linear, double: the same with R rounded from extended precision: |dx| <= 5u|x| <= 2560u.
//   Log10:  x = 255 - ln(q) x c with q = v' x (1 / R) and c = 255 / (A ln 10): q carries 4u
//           (relative), the library logarithm (within about half a unit in the last place;
//           the factor 8 leaves room for four) adds at most 1.04u|ln q|, c carries 4u, the
//           product and the subtraction u each, so |dx| <= 4u|c| + 6.04u|255 - x| + u|x|
//           <= u (443 / |A| + 5150).
// The reference's own error (2^-64 per step) is far inside the factor 8.
constexpr double kUnit = 0x1p-53;
constexpr double kFastLow = -256.0;
constexpr double kFastHigh = 512.0;
constexpr double kMaxTolerance = 1.0 / 64.0;  // beyond this the double steps tell too little
constexpr float kSingleTolerance = 0x1p-10f;  // 8 x 4 x 512 uf

struct FastPass {
  bool enabled = false;
  bool allZero = false;  // Log10 with a base that is not finite: every quotient is NaN or 0
  double minVal = 0;     // subtracted when "force min. to 0"
  double factor = 0;     // Linear: 255 / R; Log10: 255 / (A ln 10)
  double invRange = 0;   // Log10: 1 / R
  double tol = 0;
  float minSingle = 0;
  float factorSingle = 0;  // Linear: 255 / R in single precision, 0 when that is not usable
  float secondMin = 0;     // Log10: cells below it may fall under the scale floor
};

FastPass MakeFastPass(const ScalingParams& p, float secondMinVal) {
  FastPass f;
  const bool minUsable = !p.forceMinTo0 || std::isfinite(p.minVal);
  if (!minUsable || !std::isfinite(p.range) || p.range == 0.0L) return f;
  const double range = static_cast<double>(p.range);
  f.minVal = static_cast<double>(p.minVal);
  f.minSingle = static_cast<float>(p.minVal);  // exact: the minimum is a single value
  if (!p.logScale) {
    f.factor = 255.0 / range;
    f.tol = 8.0 * 2560.0 * kUnit;
    f.enabled = std::isfinite(f.factor) && f.factor != 0.0;
    const double single = std::fabs(f.factor);
    if (single >= std::numeric_limits<float>::min() && single <= std::numeric_limits<float>::max())
      f.factorSingle = static_cast<float>(f.factor);
    return f;
  }
  if (!std::isfinite(p.logBase)) {
    f.allZero = true;
    return f;
  }
  if (p.logBase == 0.0L) return f;
  const double base = static_cast<double>(p.logBase);
  f.factor = 255.0 / (base * 2.302585092994045684);  // ln 10
  f.invRange = 1.0 / range;
  f.tol = 8.0 * kUnit * (443.0 / std::fabs(base) + 5150.0);
  f.secondMin = secondMinVal;
  f.enabled = std::isfinite(f.factor) && f.factor != 0.0 && std::isfinite(f.invRange) && f.invRange != 0.0 &&
              f.tol <= kMaxTolerance;
  return f;
}

// Index of an x known to within `tol`; false when that is not enough to decide.
inline bool SureIndex(double x, double tol, int& index) {
  if (!(x >= kFastLow && x <= kFastHigh)) return false;  // also NaN
  const double xs = x > 0.0 ? x : 0.0;
  const int t = static_cast<int>(xs);  // 0..512
  const double frac = xs - t;
  if (frac <= tol && t >= 1 && t <= 255) return false;
  if (frac >= 1.0 - tol && t <= 254) return false;
  index = t > 255 ? 255 : t;
  return true;
}

// x of a cell in double precision (Linear or Log10 as the pass is set up).
template <bool kLog, bool kSubtract>
inline double DoubleX(float value, const FastPass& f) {
  const double v = kSubtract ? static_cast<double>(value) - f.minVal : static_cast<double>(value);
  if constexpr (kLog) {
    const double q = v * f.invRange;
    if (!(q > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return 255.0 - std::log(q) * f.factor;
  } else {
    return v * f.factor;
  }
}

template <bool kLog, bool kSubtract>
inline int CellIndex(float value, const FastPass& f, const ScalingParams& p) {
  int index;
  if (kLog && value < f.secondMin) return PaletteIndexReference(value, p);  // perhaps under the floor
  if (SureIndex(DoubleX<kLog, kSubtract>(value, f), f.tol, index)) return index;
  return PaletteIndexReference(value, p);
}

// Linear, single precision: x = (v - m) x c in four lanes, the lanes' indices (0..512) and
// a mask of the lanes that the reference must decide.
#if defined(__SSE2__)
template <bool kSubtract>
inline __m128i LinearFour(const float* v, __m128 m, __m128 c, __m128i& unsure) {
  __m128 x = _mm_loadu_ps(v);
  if constexpr (kSubtract) x = _mm_sub_ps(x, m);
  x = _mm_mul_ps(x, c);
  const __m128 inRange = _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(static_cast<float>(kFastLow))),
                                    _mm_cmple_ps(x, _mm_set1_ps(static_cast<float>(kFastHigh))));
  const __m128 xs = _mm_and_ps(_mm_max_ps(x, _mm_setzero_ps()), inRange);
  const __m128i t = _mm_cvttps_epi32(xs);
  const __m128 frac = _mm_sub_ps(xs, _mm_cvtepi32_ps(t));  // exact
  const __m128i tFrom1To255 =
      _mm_and_si128(_mm_cmpgt_epi32(t, _mm_setzero_si128()), _mm_cmplt_epi32(t, _mm_set1_epi32(256)));
  const __m128i nearBelow =
      _mm_and_si128(_mm_castps_si128(_mm_cmple_ps(frac, _mm_set1_ps(kSingleTolerance))), tFrom1To255);
  const __m128i nearAbove =
      _mm_and_si128(_mm_castps_si128(_mm_cmpge_ps(frac, _mm_set1_ps(1.0f - kSingleTolerance))),
                    _mm_cmplt_epi32(t, _mm_set1_epi32(255)));
  const __m128i outside = _mm_castps_si128(_mm_cmpeq_ps(inRange, _mm_setzero_ps()));
  unsure = _mm_or_si128(_mm_or_si128(nearBelow, nearAbove), outside);
  return t;
}

template <bool kSubtract>
void LinearSingle(const float* v, std::size_t n, const FastPass& f, const ScalingParams& p,
                  std::uint8_t* out) {
  const __m128 m = _mm_set1_ps(f.minSingle);
  const __m128 c = _mm_set1_ps(f.factorSingle);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i u0, u1, u2, u3;
    const __m128i t0 = LinearFour<kSubtract>(v + i, m, c, u0);
    const __m128i t1 = LinearFour<kSubtract>(v + i + 4, m, c, u1);
    const __m128i t2 = LinearFour<kSubtract>(v + i + 8, m, c, u2);
    const __m128i t3 = LinearFour<kSubtract>(v + i + 12, m, c, u3);
    // Saturating packs turn 256..512 into 255.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(_mm_packs_epi32(t0, t1), _mm_packs_epi32(t2, t3)));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(u0, u1), _mm_packs_epi32(u2, u3))));
    while (mask != 0) {
      const unsigned lane = static_cast<unsigned>(std::countr_zero(mask));
      out[i + lane] = static_cast<std::uint8_t>(PaletteIndexReference(v[i + lane], p));
      mask &= mask - 1;
    }
  }
  for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(CellIndex<false, kSubtract>(v[i], f, p));
}
#endif

// Log10: the index depends on the value alone, and the exact x is monotone in it. The floats
// are split into buckets of 65536 neighbours (same sign, exponent and top 7 fraction bits).
// When the double steps are sure of the same index at both ends of a bucket, the exact x of
// every value in between lies in the same interval, no nearer to its ends than at the ends, so
// the whole bucket takes that index without a logarithm. Other buckets go cell by cell.
constexpr std::int16_t kBucketUnknown = -2;
constexpr std::int16_t kBucketMixed = -1;

template <bool kSubtract>
std::int16_t ClassifyBucket(std::uint32_t key, const FastPass& f) {
  const std::uint32_t first = key << 16;
  const std::uint32_t last = first | 0xFFFFu;
  if (((first >> 23) & 0xFFu) == 0xFFu) return kBucketMixed;  // infinities and NaNs
  const bool negative = (first >> 31) != 0;
  const float low = std::bit_cast<float>(negative ? last : first);
  const float high = std::bit_cast<float>(negative ? first : last);
  if (low < f.secondMin) return kBucketMixed;
  int a, b;
  if (!SureIndex(DoubleX<true, kSubtract>(low, f), f.tol, a)) return kBucketMixed;
  if (!SureIndex(DoubleX<true, kSubtract>(high, f), f.tol, b) || a != b) return kBucketMixed;
  return static_cast<std::int16_t>(a);
}

template <bool kSubtract>
void LogByBuckets(const float* v, std::size_t n, const FastPass& f, const ScalingParams& p,
                  std::uint8_t* out) {
  std::vector<std::int16_t> buckets(std::size_t{1} << 16, kBucketUnknown);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t key = std::bit_cast<std::uint32_t>(v[i]) >> 16;
    std::int16_t b = buckets[key];
    if (b == kBucketUnknown) b = buckets[key] = ClassifyBucket<kSubtract>(key, f);
    out[i] = static_cast<std::uint8_t>(b >= 0 ? b : CellIndex<true, kSubtract>(v[i], f, p));
  }
}

template <bool kLog, bool kSubtract>
void CellByCell(const float* v, std::size_t n, const FastPass& f, const ScalingParams& p, std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(CellIndex<kLog, kSubtract>(v[i], f, p));
}

void ReferenceCells(const float* v, std::size_t n, const ScalingParams& p, std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(PaletteIndexReference(v[i], p));
}

template <bool kSubtract>
void FastCells(const float* v, std::size_t n, const FastPass& f, const ScalingParams& p, bool portable,
               std::uint8_t* out) {
  if (p.logScale) {
    LogByBuckets<kSubtract>(v, n, f, p, out);
    return;
  }
#if defined(__SSE2__)
  if (!portable && f.factorSingle != 0.0f) {
    LinearSingle<kSubtract>(v, n, f, p, out);
    return;
  }
#endif
  (void)portable;
  CellByCell<false, kSubtract>(v, n, f, p, out);
}

std::vector<std::uint8_t> Indices(const SpectrumDataSet& ds, const DisplayOptions& options, bool portable) {
  if (!ds.IsLoaded()) return {};
  const ScalingParams p =
      MakeScalingParams(ds.MinVal, ds.MaxVal, ds.SecondMinVal, options.logScale, options.forceMinTo0);
  const std::size_t n = static_cast<std::size_t>(ds.NRec) * kPointsPerRecord;
  const float* v = ds.Records()->data();
  std::vector<std::uint8_t> out(n);
  const FastPass f = MakeFastPass(p, ds.SecondMinVal);
  if (f.allZero) return out;
  if (!f.enabled)
    ReferenceCells(v, n, p, out.data());
  else if (p.forceMinTo0)
    FastCells<true>(v, n, f, p, portable, out.data());
  else
    FastCells<false>(v, n, f, p, portable, out.data());
  return out;
}

}  // namespace

ScalingParams MakeScalingParams(float minVal, float maxVal, float secondMinVal, bool logScale,
                                bool forceMinTo0) {
  ScalingParams p;
  p.logScale = logScale;
  p.forceMinTo0 = forceMinTo0;
  p.minVal = minVal;
  const long double maxV = maxVal;
  const long double secondV = secondMinVal;
  // R, then L, then A, as the pass uses them.
  p.range = forceMinTo0 ? maxV - p.minVal : maxV;
  if (logScale) {
    p.floor = forceMinTo0 ? secondV - p.minVal : secondV;
    // With the box checked the base comes from the floor; unchecked from the minimum itself,
    // and the floor only decides which cells are set to 0.
    p.logBase = forceMinTo0 ? std::log10(p.floor / p.range) : std::log10(p.minVal / maxV);
  }
  return p;
}

int PaletteIndexReference(float value, const ScalingParams& p) {
  const long double v = p.forceMinTo0 ? static_cast<long double>(value) - p.minVal : value;
  long double s;
  if (!p.logScale) {
    s = v / p.range;
  } else if (p.floor > v) {
    s = 0.0L;
  } else {
    const long double g = std::log10(v / p.range);
    s = (p.logBase - g) / p.logBase;
  }
  return IndexFromScaled(s * 255.0L);
}

std::vector<std::uint8_t> ComputePaletteIndices(const SpectrumDataSet& ds, const DisplayOptions& options) {
  return Indices(ds, options, false);
}

namespace detail {
std::vector<std::uint8_t> ComputePaletteIndicesPortable(const SpectrumDataSet& ds,
                                                        const DisplayOptions& options) {
  return Indices(ds, options, true);
}
}  // namespace detail

std::vector<ColorValue> ComputeCellColors(const SpectrumDataSet& ds, const Palette& palette,
                                          const DisplayOptions& options) {
  const std::vector<std::uint8_t> indices = ComputePaletteIndices(ds, options);
  std::vector<ColorValue> colors(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) colors[i] = palette[indices[i]];
  return colors;
}

}  // namespace orrimap
