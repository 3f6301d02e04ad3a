#include "campaign/campaign_load.h"

#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"

namespace orrimap {

std::optional<CampaignColumn> LoadCampaignColumn(const std::string& file, std::size_t position,
                                                 const CampaignLoad& load, UserMessages& messages) {
  // A name without a time is refused before the file is read; a file that is not there is
  // reported by the load, as everywhere, rather than by the reading of its modification time.
  std::optional<double> time;
  if (load.time.source == TimeSource::kName) time = FileTime(file, position, load.time);
  SpectrumDataSet ds;
  if (!ds.AllocateRecords(load.nsets, load.nhts, messages)) return std::nullopt;
  if (!LoadSpectrumFile(ds, LoadRequest{file, '.'}, messages)) return std::nullopt;
  CampaignColumn column = ColumnOf(ds, load.selection);
  column.file = file;
  column.time = time ? *time : FileTime(file, position, load.time);
  return column;
}

}  // namespace orrimap
