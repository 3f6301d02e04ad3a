/*
 * Gives each input of a batch an output path in one folder and refuses clashes before the folder
 * is made. Inputs and outputs share their index throughout, which lets an error name the input
 * behind a path. Paths are compared in full form but reported as given.
 */
#include "cli/output_folder.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "base/file_names.h"
#include "base/platform.h"

namespace orrimap::cli {

// The empty test comes first, since back() on an empty string is undefined.
bool IsFolderOutput(const std::string& out) { return !out.empty() && out.back() == '/'; }

// nameOf sees no folder, so "a/x.tl" and "b/x.tl" get one output here; CheckOutputsDistinct
// refuses such a pair.
std::vector<std::string> OutputsInFolder(const std::vector<std::string>& files, const std::string& folder,
                                         const std::function<std::string(const std::string&)>& nameOf) {
  std::vector<std::string> outputs;
  outputs.reserve(files.size());
  for (const std::string& file : files)
    outputs.push_back(InFolder(folder, nameOf(std::string(LastPartOf(file)))));
  return outputs;
}

// Needs a file for every output, as files[i] is read unchecked.
void CheckOutputsDistinct(const std::vector<std::string>& files, const std::vector<std::string>& outputs) {
  std::unordered_set<std::string> inputs;
  // The same file however it is written ("a/./b.tl", "a/b.tl", relative or full).
  for (const std::string& file : files) inputs.insert(FullPath(file));
  std::unordered_map<std::string, std::size_t> firstWith;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string out = FullPath(outputs[i]);
    if (inputs.count(out) > 0)
      throw CLI::ValidationError("-o", "the output of " + files[i] + " would be " + outputs[i] +
                                           ", one of the files worked on; nothing written");
    // emplace keeps an existing entry, so at->second is the earlier input's index.
    const auto [at, added] = firstWith.emplace(out, i);
    if (!added)
      throw CLI::ValidationError("-o", files[at->second] + " and " + files[i] + " would both be written to " +
                                           outputs[i] + "; nothing written");
  }
}

FolderOutputs PlanFolderOutputs(const BatchOptions& options, const std::string& folder,
                                const std::function<std::string(const std::string&)>& nameOf) {
  FolderOutputs plan;
  plan.files = BatchFiles(options);
  plan.outputs = OutputsInFolder(plan.files, folder, nameOf);
  CheckOutputsDistinct(plan.files, plan.outputs);
  std::filesystem::create_directories(platform::PathOf(folder));
  return plan;
}

}  // namespace orrimap::cli
