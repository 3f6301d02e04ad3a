/*
 * Turns batches of columns into sections, with one worker thread at a time. Put gathers columns in
 * pending_, and Run gives them all to a worker, which posts its result back to the object's own
 * thread; there Done tells it and starts another run if more was asked for meanwhile. The flags,
 * pending_ and generation_ are used on that thread alone, so they need no lock.
 */
#include "campaign/ui/CampaignSectionMaker.h"

#include <QMetaObject>
#include <exception>
#include <stdexcept>
#include <utility>

namespace orrimap {

CampaignSectionMaker::CampaignSectionMaker(QObject* parent)
    : QObject(parent),
      builder_(std::make_shared<SectionBuilder>(CampaignSelection{}, std::vector<QuantityRange>{})) {}

CampaignSectionMaker::~CampaignSectionMaker() {
  if (worker_.joinable()) worker_.join();
}

void CampaignSectionMaker::Start(const CampaignSelection& selection,
                                 const std::vector<QuantityRange>& given) {
  // busy_ stays as it is: a worker of the section before may still run, and its Done starts the
  // next run.
  ++generation_;
  builder_ = std::make_shared<SectionBuilder>(selection, given);
  pending_.clear();
  waiting_ = false;
}

void CampaignSectionMaker::Put(std::vector<LoadedColumn> columns) {
  for (LoadedColumn& c : columns) pending_.push_back(std::move(c));
  waiting_ = true;
  if (!busy_) Run();
}

void CampaignSectionMaker::Run() {
  busy_ = true;
  waiting_ = false;
  if (worker_.joinable()) worker_.join();  // it has told already: only its end is waited for
  worker_ = std::jthread(
      [this, builder = builder_, columns = std::exchange(pending_, {}), generation = generation_] {
        Result result;
        try {
          for (const LoadedColumn& c : columns) {
            try {
              builder->Put(c.position, c.column);
            } catch (const std::invalid_argument&) {
              // a column of other rows than the section's (not made by one load): left out
            }
          }
          result.section = std::make_shared<const CampaignSection>(builder->Section());
          result.ranges = builder->Ranges();
        } catch (const std::exception&) {
          result = {};  // no memory: nothing new
        }
        QMetaObject::invokeMethod(
            this, [this, generation, result] { Done(generation, result); }, Qt::QueuedConnection);
      });
}

void CampaignSectionMaker::Done(int generation, const Result& result) {
  busy_ = false;
  // Told before Run clears waiting_, so that a listener can still ask Waiting().
  if (generation == generation_ && result.section) emit Made(result);
  if (waiting_) Run();
}

}  // namespace orrimap
