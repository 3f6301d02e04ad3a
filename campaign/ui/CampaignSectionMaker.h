#pragma once
// The section of a campaign's columns so far and the ranges of its quantities, made on a worker
// thread so that the window's thread never sorts or ranks a day's values: the window hands its
// shared columns over as they stand (no values are copied), and is told (Made, on its own
// thread) once the section is ready. One is made at a time; asked again meanwhile, only the
// latest request is made next.
#include <QObject>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "campaign/campaign_section.h"

namespace orrimap {

class CampaignSectionMaker : public QObject {
  Q_OBJECT
 public:
  explicit CampaignSectionMaker(QObject* parent = nullptr);
  ~CampaignSectionMaker() override;  // waits for the section under way

  // The section of `columns` (in the order of their files: MakeSection's order for equal
  // times), with RangesOf under `given`.
  void Make(std::vector<SharedColumn> columns, const CampaignSelection& selection,
            const std::vector<QuantityRange>& given);

  // A section made (sharing the columns it was given) and its ranges.
  struct Result {
    std::shared_ptr<const CampaignSection> section;
    std::vector<ValueRange> ranges;
  };
  // Forgets what was asked: a section under way is not told.
  void Drop();
  bool Busy() const { return busy_; }
  // A request waits for the section under way.
  bool Waiting() const { return waiting_.has_value(); }

 signals:
  void Made(const CampaignSectionMaker::Result& result);

 private:
  struct Request {
    std::vector<SharedColumn> columns;
    CampaignSelection selection;
    std::vector<QuantityRange> given;
  };
  void Run(Request request);
  void Done(int generation, const Result& result);

  std::jthread worker_;
  bool busy_ = false;
  int generation_ = 0;
  std::optional<Request> waiting_;
};

}  // namespace orrimap
