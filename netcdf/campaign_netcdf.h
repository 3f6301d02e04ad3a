#pragma once
// A campaign's files as one NetCDF-4 file (schema/campaign_schema.h), written one file (one
// step of `time`) at a time, so that only the file being written is held. Every per-step
// variable is chunked one step per chunk (a 1-D one kPerStepChunk steps per chunk) and
// compressed by shuffle and deflate; the NetCDF library's turn is taken for every call.
#include <cstddef>
#include <memory>
#include <string>

#include "netcdf/netcdf_file.h"
#include "schema/dataset_schema.h"

namespace orrimap {

class NetcdfWriter;

// The deflate level of a campaign's file: see docs/cli.md for the measurements behind it.
inline constexpr int kCampaignDeflateLevel = 1;
// Steps per chunk of a variable on (time) alone: a day of files in one chunk or a few.
inline constexpr std::size_t kPerStepChunk = 1024;

class CampaignNetcdf {
 public:
  // Creates (or replaces) `path` and defines `description` (a campaign's schema) in it; its
  // variables not on `time` are written with the first step.
  CampaignNetcdf(const std::string& path, schema::DataSetSchema description,
                 int deflateLevel = kCampaignDeflateLevel);
  ~CampaignNetcdf();
  CampaignNetcdf(const CampaignNetcdf&) = delete;
  CampaignNetcdf& operator=(const CampaignNetcdf&) = delete;

  // Writes the next step: the values of the file `content` holds.
  void Append(const schema::DataSetContent& content);
  std::size_t Steps() const { return steps_; }
  // Closes the file, checked. What a failure (here or before) left under the path is the
  // caller's to remove.
  void Close();

 private:
  schema::DataSetSchema description_;
  std::unique_ptr<NetcdfWriter> nc_;
  std::vector<int> ids_;
  std::size_t steps_ = 0;
};

}  // namespace orrimap
