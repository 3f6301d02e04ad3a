/*
 * Each file's work fills only the slot of its own index, so the threads need no lock; the slots
 * are gathered once RunBatch has returned.
 */
#include "cli/campaign_columns.h"

#include <memory>
#include <optional>

#include "cli/cli_messages.h"

namespace orrimap::cli {

LoadedColumns LoadCampaignColumns(const std::vector<std::string>& files, const CampaignLoad& load,
                                  const BatchSettings& settings) {
  // One slot per file, each written by the one thread that works on that file.
  std::vector<SharedColumn> slots(files.size());
  LoadedColumns loaded;
  loaded.status = RunBatch(files, settings, [&](const std::string& file, std::size_t index) {
    return CaptureFileWork([&](std::ostream&) {
      StderrMessages messages;
      std::optional<CampaignColumn> column = LoadCampaignColumn(file, index, load, messages);
      if (!column) return kExitFailure;
      slots[index] = std::make_shared<const CampaignColumn>(std::move(*column));
      return kExitOk;
    });
  });
  // A failed file's slot is still null and is skipped, so positions can shift: when the second of
  // three files fails, columns[1] is the third file's.
  for (SharedColumn& slot : slots)
    if (slot) loaded.columns.push_back(std::move(slot));
  return loaded;
}

}  // namespace orrimap::cli
