#include "campaign/ui/CampaignSectionMaker.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>

namespace orrimap {

CampaignSectionMaker::CampaignSectionMaker(QObject* parent) : QObject(parent) {}

CampaignSectionMaker::~CampaignSectionMaker() {
  if (worker_.joinable()) worker_.join();
}

void CampaignSectionMaker::Make(std::vector<SharedColumn> columns, const CampaignSelection& selection,
                                const std::vector<QuantityRange>& given) {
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
  worker_ = std::jthread([this, request = std::move(request), generation = generation_]() mutable {
    Result result;
    try {
      auto made =
          std::make_shared<CampaignSection>(MakeSection(std::move(request.columns), request.selection));
      result.ranges = RangesOf(*made, request.given);
      result.section = std::move(made);
    } catch (const std::exception&) {
      result = {};  // columns of different rows (not made by one load), or no memory: nothing new
    }
    QMetaObject::invokeMethod(
        this, [this, generation, result] { Done(generation, result); }, Qt::QueuedConnection);
  });
}

void CampaignSectionMaker::Done(int generation, const Result& result) {
  busy_ = false;
  if (generation == generation_ && result.section) emit Made(result);
  if (waiting_) Run(*std::exchange(waiting_, std::nullopt));
}

}  // namespace orrimap
