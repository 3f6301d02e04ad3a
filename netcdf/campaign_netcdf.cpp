#include "netcdf/campaign_netcdf.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "netcdf/netcdf_writer.h"

namespace orrimap {

CampaignNetcdf::CampaignNetcdf(const std::string& path, schema::DataSetSchema description, int deflateLevel)
    : description_(std::move(description)) {
  const std::lock_guard turn(LibraryTurn());
  nc_ = std::make_unique<NetcdfWriter>(path);
  nc_->DefineDimensions(description_);
  for (const schema::Variable& v : description_.variables) {
    const int id = nc_->Define(v);
    ids_.push_back(id);
    if (!description_.IsPerStep(v)) continue;
    // One file per chunk: a file's step is written, and read, as one piece.
    std::vector<std::size_t> chunk = BlockOf(v, description_);
    if (chunk.size() == 1) chunk.front() = kPerStepChunk;
    std::size_t values = 1;
    for (std::size_t n : chunk) values *= n;
    // Texts are kept apart from the chunk (variable length): there is nothing to compress.
    const bool text = v.type == schema::ValueType::kString;
    // A step's chunk is written whole and goes at once; one of (time) alone is written a step
    // at a time and stays until it is full. No more is cached, so memory stays flat.
    nc_->Chunk(id, chunk, text ? 0 : deflateLevel, 2 * values * (text ? 16 : 8));
  }
  for (const schema::Attribute& a : description_.attributes) nc_->Put(-1, a);
  nc_->EndDefinitions();
}

CampaignNetcdf::~CampaignNetcdf() {
  const std::lock_guard turn(LibraryTurn());
  nc_.reset();
}

void CampaignNetcdf::Append(const schema::DataSetContent& content) {
  // The values are made before the library's turn is taken: other threads may be writing.
  std::vector<schema::Numbers> values;
  std::vector<std::vector<std::size_t>> blocks;
  for (const schema::Variable& v : description_.variables) {
    const bool perStep = description_.IsPerStep(v);
    if (!perStep && steps_ > 0) {
      values.emplace_back();
      blocks.emplace_back();
      continue;
    }
    blocks.push_back(BlockOf(v, description_));
    values.push_back(CheckedValues(v, blocks.back(), content));
  }
  const std::lock_guard turn(LibraryTurn());
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (blocks[i].empty()) continue;
    std::vector<std::size_t> start(blocks[i].size(), 0);
    if (description_.IsPerStep(description_.variables[i])) start.front() = steps_;
    nc_->Write(ids_[i], values[i], start, blocks[i]);
    values[i] = {};
  }
  ++steps_;
}

void CampaignNetcdf::Close() {
  const std::lock_guard turn(LibraryTurn());
  nc_->Close();
}

}  // namespace orrimap
