#pragma once
// The campaign that Campaign (Ctrl+T) opens on the current file's folder: the files that belong
// together with the current file (app/file_sequence.h: its folder under its filter, by name),
// their time-height sections of the SNR, the Doppler shift and the spectral width (named in the
// table of the quantities), read with the current NSET x NHTS and the viewer's moment settings,
// on as many workers as the process may use (base/platform.h: on a cluster's node, the cores the
// job was given). A file loaded later (one written since, while the newest file is followed)
// joins it when it belongs.
#include <string>
#include <vector>

#include "campaign/campaign_load.h"

namespace orrimap {

// The quantities of the viewer's Campaign window, by their names in kMomentQuantities.
inline constexpr const char* kFolderCampaignQuantities[] = {"snr", "doppler_shift", "spectral_width"};

struct FolderCampaign {
  std::string current;             // the file it was opened from, as named then
  std::vector<std::string> files;  // SequenceFiles(current)
  CampaignLoad load;
  int workers = 1;

  // Whether `file` belongs to the campaign (InSequence of `current`).
  bool Holds(const std::string& file) const;
};

// The campaign of the files that belong with `current`, read `nsets` x `nhts` with `moments`.
// The files are listed once, now; none when the folder cannot be read.
FolderCampaign CampaignOfFolder(const std::string& current, int nsets, int nhts,
                                const MomentOptions& moments);

}  // namespace orrimap
