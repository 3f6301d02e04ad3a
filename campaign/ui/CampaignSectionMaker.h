#pragma once
// A campaign's section as its columns come, kept (SectionBuilder) and made on a worker thread so
// that the window's thread never sorts or ranks a day's values: the window hands over the columns
// that have come since (shared, no values copied), and is told (Made, on its own thread) once the
// section with them and its ranges are ready. A step costs about the columns it brings, not the
// whole section's values. One is made at a time; columns handed over meanwhile wait and go into
// the next, together.
#include <QObject>
#include <memory>
#include <thread>
#include <vector>

#include "campaign/section_builder.h"
#include "campaign/ui/CampaignLoader.h"

namespace orrimap {

class CampaignSectionMaker : public QObject {
  Q_OBJECT
 public:
  explicit CampaignSectionMaker(QObject* parent = nullptr);
  ~CampaignSectionMaker() override;  // waits for the section under way

  // Starts a section of `selection`, its quantities' ranges under `given` (RangesOf): the columns
  // of the one before are let go, and a section of it still under way is not told.
  void Start(const CampaignSelection& selection, const std::vector<QuantityRange>& given);
  // Puts `columns` into the section (a file's column again: in place of its own) and makes it,
  // with none as well: the section as it stands. A column whose rows differ from the section's
  // (not made by one load) is left out.
  void Put(std::vector<LoadedColumn> columns);

  // A section made (sharing the columns it was given) and its ranges.
  struct Result {
    std::shared_ptr<const CampaignSection> section;
    std::vector<ValueRange> ranges;
  };
  bool Busy() const { return busy_; }
  // Columns (or a request to make the section) wait for the section under way.
  bool Waiting() const { return waiting_; }

 signals:
  void Made(const CampaignSectionMaker::Result& result);

 private:
  void Run();
  void Done(int generation, const Result& result);

  std::jthread worker_;
  // The section's columns so far: touched by the worker only, one at a time (a new one is made
  // for each Start; the worker of an earlier one keeps its own).
  std::shared_ptr<SectionBuilder> builder_;
  bool busy_ = false;
  int generation_ = 0;
  bool waiting_ = false;
  std::vector<LoadedColumn> pending_;  // put while busy
};

}  // namespace orrimap
