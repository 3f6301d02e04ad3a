#pragma once
// The document the cross-section window and the export dialog read, filled without a file or a
// main window: value of point p of record r is r + p / 1000, MinVal the smallest of them,
// MaxVal the largest; "force min. to 0" starts unticked.
#include <functional>
#include <stdexcept>
#include <string>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "gui/SpectrumDocument.h"

namespace orrimap {

class TestDocument {
 public:
  TestDocument() { doc.SetForceMinTo0(false); }

  // A loaded data set, changed by `adjust` before the document takes it; the current record 1.
  void Load(int nsets, int nhts, const std::string& fileName = "/data/run1.tl",
            const std::function<void(SpectrumDataSet&)>& adjust = {}) {
    SpectrumDataSet ds;
    RecordedMessages allocation;
    if (!ds.AllocateRecords(nsets, nhts, allocation)) throw std::runtime_error("allocation refused");
    for (int r = 1; r <= ds.NRec; ++r)
      for (int p = 1; p <= kPointsPerRecord; ++p) ds.Record(r)[p - 1] = static_cast<float>(r + p / 1000.0);
    ds.MinVal = ds.Record(1)[0];
    ds.MaxVal = ds.Record(ds.NRec)[kPointsPerRecord - 1];
    ds.SecondMinVal = ds.Record(1)[1];
    ds.FileName = fileName;
    if (adjust) adjust(ds);
    doc.Adopt(std::move(ds));
  }
  // What a failed load leaves: records allocated anew, nothing loaded.
  void FailLoad(int nsets, int nhts) {
    RecordedMessages messages;
    if (!doc.Allocate(nsets, nhts, messages)) throw std::runtime_error("allocation refused");
    if (doc.Load(LoadRequest{"/nonexistent/orrimap-test/no-such-file.tl", '.'}, messages))
      throw std::runtime_error("the load did not fail");
  }
  void SetLogScale(bool log) {
    DisplayOptions options = doc.Options();
    options.logScale = log;
    doc.SetOptions(options);
  }
  const SpectrumDataSet& ds() const { return doc.DataSet(); }

  SpectrumDocument doc;
};

}  // namespace orrimap
