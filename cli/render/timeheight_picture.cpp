// The time-height sections of many files as one picture: the files are loaded on the batch's
// threads, each leaving only its column; the chart then draws every column at once.
#include "cli/render/timeheight_picture.h"

#include <memory>

#include "campaign/campaign_section.h"
#include "campaign/ui/CampaignChart.h"
#include "cli/campaign_columns.h"
#include "cli/cli_messages.h"
#include "cli/render/offscreen_gui.h"
#include "cli/timeheight_options.h"
#include "gui/chart_picture_file.h"

namespace orrimap::cli {
namespace {

int DrawTimeHeight(const TimeHeightOptions& o, const TimeHeightSettings& s) {
  const std::vector<std::string> files = BatchFiles(o.batch);
  LoadedColumns loaded = LoadCampaignColumns(files, s.load, BatchSettingsOf(o.batch));
  if (loaded.columns.empty()) {
    PrintError(ErrorText("no file could be loaded; no picture written"));
    return kExitFailure;
  }
  const auto section =
      std::make_shared<const CampaignSection>(MakeSection(std::move(loaded.columns), s.load.selection));
  const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
  CampaignChart chart;
  chart.resize(s.size.width, s.size.height);
  chart.SetSection(section, {s.ranges, s.height, o.moments.ShiftUnit(), s.load.time.source});
  const PictureKind kind = *PictureKindOf("." + s.format);
  SaveChartPicture(&chart, o.out, kind, QSize(s.size.width, s.size.height), files);
  return loaded.status;
}

}  // namespace

void AddTimeHeightPictureCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<TimeHeightOptions>();
  CLI::App* cmd = AddTimeHeightOptions(app, *o);
  cmd->callback([o, &status] {
    const TimeHeightSettings settings = CheckTimeHeightOptions(*o);
    status = RunReportingFailures([&] { return DrawTimeHeight(*o, settings); });
  });
}

}  // namespace orrimap::cli
