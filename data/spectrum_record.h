#pragma once
// One spectrum record and how records group into data sets and heights. Records, points,
// data sets and heights are numbered from 1.
#include <array>
#include <cstddef>

namespace orrimap {

constexpr int kPointsPerRecord = 256;
constexpr int kMaxRecords = 900;
constexpr int kMaxSets = 50;     // limit of the NSET field
constexpr int kMaxHeights = 50;  // limit of the NHTS field

// One spectrum: 256 single-precision values, point p at index p - 1, 1024 bytes that a
// single read fills.
using SpectrumRecord = std::array<float, kPointsPerRecord>;
static_assert(sizeof(SpectrumRecord) == 1024);

// A spectrum file: an optional header block of kHeaderBytes, then records of kRecordBytes.
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kRecordBytes = sizeof(SpectrumRecord);

// The statistics start from these bounds and compare strictly: a second-lowest value that is
// still kNoSecondMin after the passes means the data hold no second value.
constexpr float kMinStart = 1.0e38f;
constexpr float kMaxStart = -1.0e38f;
constexpr float kNoSecondMin = kMinStart;

// Record grouping: record r is height ((r-1) mod NHts)+1 of data set ((r-1) div NHts)+1.
inline int SetOfRecord(int record, int nhts) { return (record - 1) / nhts + 1; }
inline int HeightOfRecord(int record, int nhts) { return (record - 1) % nhts + 1; }
inline int RecordOf(int set, int height, int nhts) { return (set - 1) * nhts + height; }

// The frequency coordinate of point p (1..256): -127 for point 1, 0 for point 128, 128 for
// point 256. The map, the cross-section and the NetCDF file all place the points by it.
constexpr int PointFrequency(int point) { return point - 128; }

}  // namespace orrimap
