#include "cli/campaign_columns.h"

#include <optional>

#include "cli/cli_messages.h"

namespace orrimap::cli {

LoadedColumns LoadCampaignColumns(const std::vector<std::string>& files, const CampaignLoad& load,
                                  const BatchSettings& settings) {
  // One slot per file, each written by the one thread that works on that file.
  std::vector<std::optional<CampaignColumn>> slots(files.size());
  LoadedColumns loaded;
  loaded.status = RunBatch(files, settings, [&](const std::string& file, std::size_t index) {
    return CaptureFileWork([&](std::ostream&) {
      StderrMessages messages;
      slots[index] = LoadCampaignColumn(file, index, load, messages);
      return slots[index] ? kExitOk : kExitFailure;
    });
  });
  for (std::optional<CampaignColumn>& slot : slots)
    if (slot) loaded.columns.push_back(std::move(*slot));
  return loaded;
}

}  // namespace orrimap::cli
