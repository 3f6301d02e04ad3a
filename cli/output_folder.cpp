#include "cli/output_folder.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace orrimap::cli {
namespace fs = std::filesystem;

namespace {
// The same file however it is written ("a/./b.tl", "a/b.tl", relative or full).
std::string Normal(const std::string& name) {
  std::error_code ec;
  const fs::path full = fs::absolute(name, ec);
  return (ec ? fs::path(name) : full).lexically_normal().string();
}
}  // namespace

bool IsFolderOutput(const std::string& out) { return !out.empty() && out.back() == '/'; }

std::vector<std::string> OutputsInFolder(const std::vector<std::string>& files, const std::string& folder,
                                         const std::function<std::string(const std::string&)>& nameOf) {
  std::vector<std::string> outputs;
  outputs.reserve(files.size());
  for (const std::string& file : files)
    outputs.push_back((fs::path(folder) / nameOf(fs::path(file).filename().string())).string());
  return outputs;
}

void CheckOutputsDistinct(const std::vector<std::string>& files, const std::vector<std::string>& outputs) {
  std::unordered_set<std::string> inputs;
  for (const std::string& file : files) inputs.insert(Normal(file));
  std::unordered_map<std::string, std::size_t> firstWith;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string out = Normal(outputs[i]);
    if (inputs.count(out) > 0)
      throw CLI::ValidationError("-o", "the output of " + files[i] + " would be " + outputs[i] +
                                           ", one of the files worked on; nothing written");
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
  fs::create_directories(folder);
  return plan;
}

std::string WithExtension(const std::string& fileName, const std::string& extension) {
  const std::size_t dot = fileName.rfind('.');
  return (dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot)) + extension;
}

}  // namespace orrimap::cli
