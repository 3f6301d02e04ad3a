#include "campaign/ui/CampaignSectionMaker.h"

#include <QMetaObject>
#include <exception>

namespace orrimap {

CampaignSectionMaker::CampaignSectionMaker(QObject* parent) : QObject(parent) {}

CampaignSectionMaker::~CampaignSectionMaker() {
  if (worker_.joinable()) worker_.join();
}

void CampaignSectionMaker::Make(std::vector<std::shared_ptr<const CampaignColumn>> columns,
                                const CampaignSelection& selection, const std::vector<QuantityRange>& given) {
  Request request{std::move(columns), selection, given};
  if (busy_) {
    waiting_ = std::move(request);
    return;
  }
  Run(std::move(request));
}

void CampaignSectionMaker::Drop() {
  ++generation_;
  waiting_.reset();
}

void CampaignSectionMaker::Run(Request request) {
  busy_ = true;
  if (worker_.joinable()) worker_.join();  // it has told already: only its end is waited for
  worker_ = std::jthread([this, request = std::move(request), generation = generation_] {
    std::shared_ptr<const CampaignSection> section;
    std::vector<ValueRange> ranges;
    try {
      // The window keeps its columns: the section holds copies, a few bytes per cell.
      std::vector<CampaignColumn> columns;
      columns.reserve(request.columns.size());
      for (const std::shared_ptr<const CampaignColumn>& c : request.columns) columns.push_back(*c);
      auto made = std::make_shared<CampaignSection>(MakeSection(std::move(columns), request.selection));
      ranges = RangesOf(*made, request.given);
      section = std::move(made);
    } catch (const std::exception&) {
      // Columns of different rows (not made by one load) or no memory: nothing new to show.
    }
    QMetaObject::invokeMethod(
        this, [this, generation, section, ranges] { Done(generation, section, ranges); },
        Qt::QueuedConnection);
  });
}

void CampaignSectionMaker::Done(int generation, std::shared_ptr<const CampaignSection> section,
                                std::vector<ValueRange> ranges) {
  busy_ = false;
  if (generation == generation_ && section) emit Made(std::move(section), ranges);
  if (waiting_) Run(*std::exchange(waiting_, std::nullopt));
}

}  // namespace orrimap
