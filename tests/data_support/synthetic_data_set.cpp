#include "tests/data_support/synthetic_data_set.h"

#include <stdexcept>

#include "base/user_messages.h"
#include "data/spectrum_reader.h"
#include "tests/support/temp_dir.h"

namespace orrimap::test_support {

// Writes a synthetic spectrum file into a temporary folder, allocates nsets x nhts records and
// loads the file into them, so that the data set has come through the real reader. The folder only
// has to last until the load returns.
SpectrumDataSet LoadedSyntheticDataSet(const SynthOptions& options) {
  const TempDir dir("orrimap-synthetic");
  LoadRequest request;
  request.fileNameText = dir.File("synthetic.tl");
  WriteSyntheticSpectrumFile(request.fileNameText, options);
  SpectrumDataSet ds;
  RecordedMessages messages;
  if (!ds.AllocateRecords(options.nsets, options.nhts, messages))
    throw std::runtime_error("allocation refused");
  if (!LoadSpectrumFile(ds, request, messages)) throw std::runtime_error("synthetic spectra did not load");
  return ds;
}

}  // namespace orrimap::test_support
