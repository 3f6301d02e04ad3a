#pragma once
// One file of a campaign loaded as its column: its time by the time rule, its records loaded as
// Load/Disp loads them, their moments computed and only the quantities asked for kept.
#include <cstddef>
#include <optional>
#include <string>

#include "campaign/campaign_column.h"
#include "campaign/file_time.h"

namespace orrimap {

class UserMessages;

struct CampaignLoad {
  int nsets = 15;
  int nhts = 15;
  TimeRule time;
  CampaignSelection selection;
};

// The column of `file`, at `position` (from 0) among the campaign's files. A name the rule
// finds no time in throws std::runtime_error (as FileTime) before the file is read. A load that is turned
// away shows its reason through `messages` and gives none; failures of the operating system throw
// std::system_error. Any thread; holds the file's records only while it computes their moments.
std::optional<CampaignColumn> LoadCampaignColumn(const std::string& file, std::size_t position,
                                                 const CampaignLoad& load, UserMessages& messages);

}  // namespace orrimap
