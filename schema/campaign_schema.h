#pragma once
// A campaign as one self-describing data set: the files of NSets x NHts records each, one step
// of the unlimited dimension `time` per file, in time order. Built from the one file's schema
// (RecordVariables): every variable on (set, height[, point]) gains `time` as its outermost
// dimension, the coordinates stay as they are, and what one file's data set has as global
// attributes of its own becomes a variable on (time):
//
//   dimensions   time (unlimited), set, height, point (and peak with several peaks)
//   time(time)   double: seconds since 1970-01-01 00:00:00 UTC (CF, standard calendar); with
//                the files' positions as their times (--time order), the position 1..N, units "1"
//   file(time)   string: the file's full path; `cdi = "ignore"`, so that CDO passes over it
//                without a warning (it reads no texts)
//   minimum(time), maximum(time), second_lowest(time)   float; second_lowest NaN (_FillValue)
//                where the file has no second-lowest value
//   spectrum(time, set, height, point), the moments on (time, set, height), those of every peak
//                on (time, set, height, peak): as one file's
// Global attributes: Conventions, title (the folder and the span), history, source, NSETS, NHTS
// and the settings of the moments.
//
// Each per-step variable's values come from one file's DataSetContent (its time in
// DataSetContent::time), written step by step (DataSetSchema::IsPerStep).
#include <cstddef>
#include <string>

#include "schema/dataset_schema.h"
#include "schema/provenance.h"

namespace orrimap::schema {

// What the campaign's attributes say of it.
struct CampaignDescription {
  int nsets = 15;
  int nhts = 15;
  std::size_t files = 0;
  bool timeIsPosition = false;  // the files' times are their positions, not times of day
  std::string folder;           // where the files lie, for the title
  double firstTime = 0;         // the span, for the title
  double lastTime = 0;
};

// The name of the unlimited dimension and its coordinate.
inline constexpr const char* kTime = "time";

DataSetSchema DescribeCampaign(const CampaignDescription& campaign, const Provenance& provenance,
                               const SchemaSettings& settings = {});

}  // namespace orrimap::schema
