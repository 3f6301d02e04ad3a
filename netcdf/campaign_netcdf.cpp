#include "netcdf/campaign_netcdf.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "netcdf/chunk_compression.h"
#include "netcdf/direct_chunks.h"
#include "netcdf/netcdf_writer.h"

namespace orrimap {

CampaignNetcdf::CampaignNetcdf(const std::string& path, schema::DataSetSchema description, int deflateLevel)
    : description_(std::move(description)), deflateLevel_(deflateLevel) {
  const std::lock_guard turn(LibraryTurn());
  nc_ = std::make_unique<NetcdfWriter>(path);
  nc_->DefineDimensions(description_);
  std::vector<bool> direct;
  for (const schema::Variable& v : description_.variables) {
    const int id = nc_->Define(v);
    ids_.push_back(id);
    direct.push_back(false);
    if (!description_.IsPerStep(v)) continue;
    // One file per chunk: a file's step is written, and read, as one piece.
    std::vector<std::size_t> chunk = BlockOf(v, description_);
    const bool oneStep = chunk.size() > 1;
    if (!oneStep) chunk.front() = kPerStepChunk;
    std::size_t values = 1;
    for (std::size_t n : chunk) values *= n;
    // Texts are kept apart from the chunk (variable length): there is nothing to compress.
    const bool text = v.type == schema::ValueType::kString;
    // A step's chunk is written whole and goes at once; one of (time) alone is written a step
    // at a time and stays until it is full. No more is cached, so memory stays flat.
    nc_->Chunk(id, chunk, text ? 0 : deflateLevel, 2 * values * (text ? 16 : 8));
    direct.back() = oneStep && deflateLevel > 0;
    if (direct.back()) nc_->LittleEndian(id);
  }
  for (const schema::Attribute& a : description_.attributes) nc_->Put(-1, a);
  nc_->EndDefinitions();
  try {
    direct_ = std::make_unique<DirectChunks>(path);
  } catch (const NetcdfError&) {
    // A library that keeps the file from HDF5's second open: it compresses every chunk itself,
    // on this one thread, into the same file.
    direct_.reset();
  }
  for (std::size_t i = 0; i < direct.size(); ++i)
    chunked_.push_back(direct[i] && direct_ ? direct_->Open(description_.variables[i].name) : -1);
}

CampaignNetcdf::~CampaignNetcdf() {
  const std::lock_guard turn(LibraryTurn());
  direct_.reset();
  nc_.reset();
}

PreparedStep CampaignNetcdf::Prepare(const schema::DataSetContent& content) const {
  PreparedStep step;
  step.values.resize(description_.variables.size());
  step.chunks.resize(description_.variables.size());
  for (std::size_t i = 0; i < description_.variables.size(); ++i) {
    const schema::Variable& v = description_.variables[i];
    // The variables not on time are written once, with the first step: so small that every step
    // carries them.
    schema::Values values = CheckedValues(v, BlockOf(v, description_), content);
    if (chunked_[i] >= 0)
      step.chunks[i] = ShuffledDeflate(values, deflateLevel_);
    else
      step.values[i] = std::move(values);
  }
  return step;
}

void CampaignNetcdf::Append(const PreparedStep& step) {
  const std::lock_guard turn(LibraryTurn());
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    const schema::Variable& v = description_.variables[i];
    const bool perStep = description_.IsPerStep(v);
    if (!perStep && steps_ > 0) continue;
    std::vector<std::size_t> block = BlockOf(v, description_);
    std::vector<std::size_t> start(block.size(), 0);
    if (perStep) start.front() = steps_;
    if (chunked_[i] >= 0) {
      std::vector<std::uint64_t> extent(block.begin(), block.end());
      std::vector<std::uint64_t> offset(start.begin(), start.end());
      extent.front() = steps_ + 1;
      direct_->Write(chunked_[i], extent, offset, step.chunks[i]);
    } else {
      nc_->Write(ids_[i], step.values[i], start, block);
    }
  }
  ++steps_;
}

void CampaignNetcdf::Close() {
  const std::lock_guard turn(LibraryTurn());
  if (direct_) direct_->Close();
  nc_->Close();
}

}  // namespace orrimap
