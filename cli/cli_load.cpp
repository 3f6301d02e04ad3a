/*
 * Sizes the data set's records first and reads the file only when that succeeded; both steps
 * report through the same messages.
 */
#include "cli/cli_load.h"

#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"

namespace orrimap::cli {

bool LoadForCommand(const std::string& file, const Dimensions& dims, SpectrumDataSet& ds,
                    UserMessages& messages) {
  if (!ds.AllocateRecords(dims.nsets, dims.nhts, messages)) return false;
  return static_cast<bool>(LoadSpectrumFile(ds, LoadRequest{file, '.'}, messages));
}

}  // namespace orrimap::cli
