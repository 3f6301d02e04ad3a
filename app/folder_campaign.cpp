/*
 * Gathers what a campaign over the current file's folder needs: the file list as it stands now,
 * the load settings and the worker count. Membership is judged later from the stored current name,
 * not from that list.
 */
#include "app/folder_campaign.h"

#include "app/file_sequence.h"
#include "base/platform.h"
#include "campaign/campaign_column.h"

namespace orrimap {

bool FolderCampaign::Holds(const std::string& file) const { return InSequence(current, file); }

FolderCampaign CampaignOfFolder(const std::string& current, int nsets, int nhts,
                                const MomentOptions& moments) {
  FolderCampaign campaign;
  campaign.current = current;
  campaign.files = SequenceFiles(current);
  campaign.load.nsets = nsets;
  campaign.load.nhts = nhts;
  // The quantities are selected in the order of the array, each name turned into its column index.
  for (const char* name : kFolderCampaignQuantities)
    campaign.load.selection.quantities.push_back(MomentColumnIndex(name));
  campaign.load.selection.moments = moments;
  campaign.workers = platform::UsableCores();
  return campaign;
}

}  // namespace orrimap
