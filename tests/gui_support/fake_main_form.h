#pragma once
// What the cross-section window and the export dialog reach of the main window, without the
// main window: a spectrum data set filled directly, the "force min. to 0" box as a flag, and
// a record of what was done to Show Cross Section.
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/MainFormAccess.h"
#include "base/user_messages.h"
#include "data/spectrum_dataset.h"

namespace orrimap {

class FakeMainForm : public MainFormAccess {
 public:
  SpectrumDataSet& DataSet() override { return ds; }
  bool ForceMinTo0Checked() const override {
    ++forceMinReads;
    return forceMin;
  }
  void SetShowCSBtnEnabled(bool enabled) override { showCSBtnCalls.push_back(enabled); }

  // A loaded data set: value of point p of record r is r + p / 1000, MinVal the smallest of
  // them, MaxVal the largest, CurRec 1.
  void Load(int nsets, int nhts, const std::string& fileName = "/data/run1.tl") {
    RecordedMessages allocation;
    if (!ds.AllocateRecords(nsets, nhts, allocation)) throw std::runtime_error("allocation refused");
    for (int r = 1; r <= ds.NRec; ++r)
      for (int p = 1; p <= kPointsPerRecord; ++p) ds.Record(r)[p - 1] = static_cast<float>(r + p / 1000.0);
    ds.MinVal = ds.Record(1)[0];
    ds.MaxVal = ds.Record(ds.NRec)[kPointsPerRecord - 1];
    ds.SecondMinVal = ds.Record(1)[1];
    ds.FileName = fileName;
    ds.CurRec = 1;
  }
  // What a failed load leaves: records allocated anew, nothing loaded.
  void FailLoad(int nsets, int nhts) {
    RecordedMessages allocation;
    ds.ReleaseRecords();
    ds.AllocateRecords(nsets, nhts, allocation);
    ds.FileName.clear();
  }

  SpectrumDataSet ds;
  bool forceMin = false;
  mutable int forceMinReads = 0;
  std::vector<bool> showCSBtnCalls;
};

}  // namespace orrimap
