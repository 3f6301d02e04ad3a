#pragma once
// The command line of timeheight: its options, their help and the checks made before anything
// is loaded. Shared by orrimap-cli, which checks them, and the helper orrimap-render, which
// loads the files and draws.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign_load.h"
#include "campaign/colour_scale.h"
#include "campaign/height_axis.h"
#include "cli/batch_options.h"
#include "cli/dimension_options.h"
#include "cli/height_options.h"
#include "cli/moment_options.h"
#include "cli/render_options.h"

namespace orrimap::cli {

struct TimeHeightOptions {
  BatchOptions batch;
  Dimensions dims;
  MomentSettings moments;
  TimeRule time;
  std::string quantity = "snr,doppler_shift,spectral_width";
  std::string rows = "records";
  std::vector<std::string> ranges;
  HeightOptions heights;
  std::string size = "1600x1200";
  std::string out;
  std::string format;  // png, svg or pdf; empty: by the extension of -o
};

// What the checked command line asks for.
struct TimeHeightSettings {
  PictureSize size;
  std::string format;  // png, svg or pdf
  CampaignLoad load;   // NSets x NHts, the time rule, the quantities, rows and moment options
  std::vector<QuantityRange> ranges;
  HeightAxis height;
};

// Registers the subcommand "timeheight" and its options on `app`; the caller installs the callback.
CLI::App* AddTimeHeightOptions(CLI::App& app, TimeHeightOptions& options);

// The usage checks both executables make before anything is loaded; throws CLI::ValidationError
// (or another CLI::ParseError), a usage error.
TimeHeightSettings CheckTimeHeightOptions(const TimeHeightOptions& options);

}  // namespace orrimap::cli
