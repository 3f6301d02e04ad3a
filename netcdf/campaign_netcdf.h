#pragma once
// A campaign's files as one NetCDF-4 file (schema/campaign_schema.h), written one file (one
// step of `time`) at a time, so that only the files being written are held. Every per-step
// variable is chunked one step per chunk (one on (time) alone kPerStepChunk steps per chunk) and
// compressed by shuffle and deflate. A step is made ready (its values, its chunks compressed) on
// any thread by Prepare, and written by Append on one thread at a time: the compression, the
// costly part, runs on as many threads as prepare steps, the writing in the NetCDF library's turn.
// (Where HDF5 cannot open the file beside the library, the library compresses on the writing
// thread: the same file, slower.)
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "netcdf/netcdf_file.h"
#include "schema/dataset_schema.h"

namespace orrimap {

class DirectChunks;
class NetcdfWriter;

// The deflate level of a campaign's file: see docs/cli.md for the measurements behind it.
inline constexpr int kCampaignDeflateLevel = 1;
// Steps per chunk of a variable on (time) alone: a day of files in one chunk or a few.
inline constexpr std::size_t kPerStepChunk = 1024;

// One file's step, ready to be written.
struct PreparedStep {
  std::vector<schema::Values> values;              // by variable: what the library writes (or nothing)
  std::vector<std::vector<unsigned char>> chunks;  // by variable: its chunk compressed (or nothing)
};

class CampaignNetcdf {
 public:
  // Creates (or replaces) `path` and defines `description` (a campaign's schema) in it; its
  // variables not on `time` are written with the first step. `deflateLevel` 0: not compressed.
  CampaignNetcdf(const std::string& path, schema::DataSetSchema description,
                 int deflateLevel = kCampaignDeflateLevel);
  ~CampaignNetcdf();
  CampaignNetcdf(const CampaignNetcdf&) = delete;
  CampaignNetcdf& operator=(const CampaignNetcdf&) = delete;

  // The step of the file `content` holds, with every chunk of a step compressed. Any thread, at
  // the same time as Append; `content` is no longer needed afterwards.
  PreparedStep Prepare(const schema::DataSetContent& content) const;
  // Writes `step` as the next step. One thread at a time.
  void Append(const PreparedStep& step);
  std::size_t Steps() const { return steps_; }
  // Closes the file, checked. What a failure (here or before) left under the path is the
  // caller's to remove.
  void Close();

 private:
  schema::DataSetSchema description_;
  int deflateLevel_;
  std::unique_ptr<NetcdfWriter> nc_;
  std::unique_ptr<DirectChunks> direct_;
  std::vector<int> ids_;      // by variable: the library's id
  std::vector<int> chunked_;  // by variable: its id in direct_, or -1 when the library writes it
  std::size_t steps_ = 0;
};

}  // namespace orrimap
