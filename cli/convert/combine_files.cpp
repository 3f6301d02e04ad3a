#include "cli/convert/combine_files.h"

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/safe_file.h"
#include "campaign/file_time.h"
#include "cli/batch_run.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "netcdf/campaign_netcdf.h"
#include "schema/campaign_schema.h"

namespace orrimap::cli {
namespace {

// The files with their times, sorted; none when a file is refused (each named with its reason).
std::optional<std::vector<TimedFile>> CheckedFiles(const std::vector<std::string>& files,
                                                   const ConvertOptions& o) {
  const int nrec = o.dims.nsets * o.dims.nhts;
  std::vector<TimedFile> timed;
  std::size_t refused = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::optional<std::string> reason;
    try {
      reason = RefusalBySize(files[i], nrec);
      if (!reason) timed.push_back({files[i], FileTime(files[i], i, o.time)});
    } catch (const std::exception& e) {
      reason = FailureText(e);
    }
    if (reason) {
      PrintError(files[i] + ": " + *reason);
      ++refused;
    }
  }
  if (refused > 0) {
    PrintError(ErrorText(std::to_string(refused) + " of " + std::to_string(files.size()) +
                         " files cannot be combined; " + o.out + " not written"));
    return std::nullopt;
  }
  SortByTime(timed);
  return timed;
}

// The folder of the files, for the title: the first one's, as a full path.
std::string FolderText(const std::vector<TimedFile>& files) {
  const std::string first = FullPath(files.front().file);
  const std::string_view folder = FolderOf(first);
  for (const TimedFile& f : files)
    if (FolderOf(FullPath(f.file)) != folder) return std::string(folder) + " and other folders";
  return std::string(folder);
}

}  // namespace

schema::SchemaSettings SchemaSettingsOf(const ConvertOptions& o) {
  schema::SchemaSettings settings{o.moments.options, o.moments.ShiftUnit()};
  settings.spectra = !o.noSpectra;
  if (o.heights.Given()) {
    const HeightAxis axis = CheckHeightOptions(o.heights);
    settings.heights = schema::PhysicalHeights{axis.start, axis.step, axis.unit};
  }
  return settings;
}

int CombineFiles(const ConvertOptions& o, const Provenance& provenance) {
  const std::vector<std::string> given = BatchFiles(o.batch);
  if (given.empty()) {
    PrintError(ErrorText("no files to combine; " + o.out + " not written"));
    return kExitFailure;
  }
  const WhenExists whenExists = WhenExistsFor(o.force);
  CheckOutputTarget(o.out, given, whenExists);
  const std::optional<std::vector<TimedFile>> timed = CheckedFiles(given, o);
  if (!timed) return kExitFailure;

  std::vector<std::string> files;
  for (const TimedFile& f : *timed) files.push_back(f.file);
  schema::CampaignDescription campaign;
  campaign.nsets = o.dims.nsets;
  campaign.nhts = o.dims.nhts;
  campaign.files = files.size();
  campaign.timeIsPosition = o.time.source == TimeSource::kOrder;
  campaign.folder = FolderText(*timed);
  campaign.firstTime = timed->front().time;
  campaign.lastTime = timed->back().time;
  const schema::SchemaSettings settings = SchemaSettingsOf(o);

  // The writer's temporary file is removed on every way out but the commit, after the library
  // has closed it (declared in this order, destroyed in the other).
  SafeFileWriter writer(o.out, given, whenExists);
  CampaignNetcdf nc(writer.TemporaryPath(), schema::DescribeCampaign(campaign, provenance, settings));
  // One slot per file, filled by the thread that loads it, its moments computed and its chunks
  // compressed, and emptied once the file is written: only the files the batch runs ahead are
  // held, and only as they are written.
  std::vector<std::unique_ptr<PreparedStep>> slots(files.size());
  const auto load = [&](const std::string& file, std::size_t index) {
    return CaptureFileWork([&](std::ostream&) {
      SpectrumDataSet ds;
      StderrMessages messages;
      if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
      const schema::DataSetContent content(ds, settings.moments, (*timed)[index].time);
      slots[index] = std::make_unique<PreparedStep>(nc.Prepare(content));
      return kExitOk;
    });
  };
  const auto write = [&](std::size_t index) {
    const std::unique_ptr<PreparedStep> step = std::move(slots[index]);
    nc.Append(*step);
  };
  const int status = RunBatchInOrder(files, BatchSettingsOf(o.batch), load, write);
  if (status != kExitOk) {
    PrintError(ErrorText("a file could not be combined; " + o.out + " not written"));
    return kExitFailure;
  }
  nc.Close();
  writer.Commit();
  return kExitOk;
}

}  // namespace orrimap::cli
