#pragma once
// Outputs of a batch: one file in a folder for each input, under a name made from the input's,
// checked before anything is written.
#include <functional>
#include <string>
#include <vector>

#include "cli/batch_options.h"

namespace orrimap::cli {

// -o of a single FILE names a folder: the name ends in "/". (A name of an existing folder
// without it is refused as an output, as it always was.) With several files -o is a folder.
bool IsFolderOutput(const std::string& out);

// The input files and, at the same positions, their outputs.
struct FolderOutputs {
  std::vector<std::string> files;
  std::vector<std::string> outputs;
};

// The output of an input file: `nameOf` makes its name from the input's name without its
// folder ("run1.tl" to "run1.ASC"), in `folder`.
std::vector<std::string> OutputsInFolder(const std::vector<std::string>& files, const std::string& folder,
                                         const std::function<std::string(const std::string&)>& nameOf);

// Throws CLI::ValidationError (a usage error) naming the inputs when two of them would give the
// same output, or when an output would be one of the inputs.
void CheckOutputsDistinct(const std::vector<std::string>& files, const std::vector<std::string>& outputs);

// The batch's files (BatchFiles) and their outputs in `folder`, checked as above; then the
// folder is made when it does not exist yet (the usage errors come before it is made).
FolderOutputs PlanFolderOutputs(const BatchOptions& options, const std::string& folder,
                                const std::function<std::string(const std::string&)>& nameOf);

}  // namespace orrimap::cli
