#pragma once
// The files of a campaign loaded as their columns on the batch's threads: each file's failure is
// its own and is printed as the batch prints it ("FILE: message"), the others go on.
#include <string>
#include <vector>

#include "campaign/campaign_load.h"
#include "campaign/campaign_section.h"
#include "cli/batch_run.h"

namespace orrimap::cli {

struct LoadedColumns {
  std::vector<SharedColumn> columns;  // of the files that loaded, in the order given
  int status = 0;                     // 0 when every file loaded, else 1
};

// Loads every file's column (LoadCampaignColumn), `settings.jobs` files at once. Only the
// columns are kept, never a file's records past its own work.
LoadedColumns LoadCampaignColumns(const std::vector<std::string>& files, const CampaignLoad& load,
                                  const BatchSettings& settings);

}  // namespace orrimap::cli
