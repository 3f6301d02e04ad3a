#pragma once
// One file of a campaign as one column of a time-height section: the quantities asked for (any
// column of a table of moments) on each row, a row being a record, or a height of one data set.
// The moments are computed as the file is loaded and only these few values are kept, so that a
// campaign of many files holds no spectra.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moments/spectral_moments.h"

namespace orrimap {

class SpectrumDataSet;

// The rows of a section: every record (set 0), or the heights 1..NHts of data set `set`.
struct CampaignRows {
  int set = 0;
  bool operator==(const CampaignRows&) const = default;
};

// "records" or "height:S" (S from 1); throws std::invalid_argument otherwise. S is checked
// against NSets by CheckRows, once NSets is known.
CampaignRows ParseRows(std::string_view text);
// Throws std::invalid_argument when the rows name a data set beyond `nsets`.
void CheckRows(const CampaignRows& rows, int nsets);
// The number of rows and the record (from 1) of row `row` (from 0), for data sets of NSets x NHts.
int RowCount(const CampaignRows& rows, int nsets, int nhts);
int RecordOfRow(const CampaignRows& rows, int row, int nhts);

// The position of a quantity among kMomentQuantities, by its name ("snr"); throws
// std::invalid_argument naming the known ones for any other.
std::size_t MomentColumnIndex(std::string_view name);
// A comma-separated list of names ("snr,doppler_shift"), each as MomentColumnIndex reads it,
// in their order.
std::vector<std::size_t> ParseQuantities(std::string_view text);

// What a section is made of, the same for every file of it.
struct CampaignSelection {
  std::vector<std::size_t> quantities;  // positions among kMomentQuantities
  CampaignRows rows;
  MomentOptions moments;
};

struct CampaignColumn {
  std::string file;
  double time = 0;  // as the time rule gives it (campaign/file_time.h)
  int rows = 0;
  // Quantity q of row r at values[q * rows + r]: NaN where it is not defined.
  std::vector<float> values;
  // Per row: 1 when the record has no signal to speak of (no signal, or a region too narrow).
  std::vector<std::uint8_t> noSignal;

  float Value(std::size_t quantity, int row) const {
    return values[quantity * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
  }
};

// The column of a loaded data set (its records hold NSets x NHts, the rows' data set among
// them). Computes the moments of the rows' records only.
CampaignColumn ColumnOf(const SpectrumDataSet& ds, const CampaignSelection& selection);

}  // namespace orrimap
