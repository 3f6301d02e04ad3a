#pragma once
// Loading a spectrum file as the viewer's Load/Disp does, for the subcommands.
#include <string>

#include "cli/dimension_options.h"

namespace orrimap {
class SpectrumDataSet;
class UserMessages;
}  // namespace orrimap

namespace orrimap::cli {

// Allocates NSets x NHts records and loads the first of them from `file` (a relative name is
// taken from the current folder), showing every message through `messages`. Values are
// written with "." as the decimal separator. Returns true on success; false when the
// allocation or the load was turned away (the reason has been shown). Failures of the
// operating system throw std::system_error.
bool LoadForCommand(const std::string& file, const Dimensions& dims, SpectrumDataSet& ds,
                    UserMessages& messages);

}  // namespace orrimap::cli
