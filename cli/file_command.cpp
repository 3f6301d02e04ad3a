/*
 * Runs a command's callbacks directly on one file or, for several, through RunBatch.
 * RunFileCommand makes the choice. On the batch path the outputs are planned first, so a bad plan
 * throws before filesKnown is called or work starts. In the plan, files and outputs are parallel
 * lists, and a file's index joins the two.
 */
#include "cli/file_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>

#include "base/file_names.h"
#include "cli/cli_messages.h"
#include "cli/output_folder.h"

namespace orrimap::cli {
namespace {

int RunOneFile(const BatchOptions& batch, const FileCommand& command) {
  const WorkOnFile& work = command.single ? command.single : command.work;
  return RunReportingFailures([&] {
    const std::vector<std::string> files = command.arrange ? command.arrange(batch.files) : batch.files;
    if (command.filesKnown) command.filesKnown(files);
    std::ostream& stream = command.print ? *command.print : std::cout;
    // Dereferencing `out` is sound here: with outputName set, RunsOnOneFile has already required
    // -o to be given.
    const int status = command.workAt
                           ? command.workAt(files.front(), 0, stream)
                           : work(files.front(), command.outputName ? *command.out : std::string(), stream);
    FlushStandardOutput();
    return status;
  });
}

FolderOutputs PlanOutputs(const BatchOptions& batch, const FileCommand& command) {
  if (!command.outputName) {
    FolderOutputs plan;
    plan.files = BatchFiles(batch);
    if (command.arrange) plan.files = command.arrange(plan.files);
    // One empty output for each file, so that RunEachFile can index outputs for commands that
    // write none.
    plan.outputs.resize(plan.files.size());
    return plan;
  }
  if (command.out == "-")
    throw CLI::ValidationError("-o", "several files are written to a folder, not to standard output");
  if (command.out) return PlanFolderOutputs(batch, *command.out, command.outputName);
  FolderOutputs plan;
  plan.files = BatchFiles(batch);
  // Without -o, "a/run1.tl" named "run1.ASC" by outputName goes into folder a.
  for (const std::string& file : plan.files)
    plan.outputs.push_back(InFolder(FolderOf(file), command.outputName(std::string(LastPartOf(file)))));
  CheckOutputsDistinct(plan.files, plan.outputs);
  return plan;
}

int RunEachFile(const BatchOptions& batch, const FileCommand& command) {
  const FolderOutputs plan = PlanOutputs(batch, command);
  if (command.filesKnown) command.filesKnown(plan.files);
  BatchSettings settings = BatchSettingsOf(batch);
  settings.output = command.print;
  settings.separator = command.separator;
  // Captures locals by reference, so aroundBatch must call it before returning, not keep it for
  // later.
  const auto run = [&] {
    return RunBatch(plan.files, settings, [&](const std::string& file, std::size_t index) {
      FileResult result = CaptureFileWork([&](std::ostream& out) {
        return command.workAt ? command.workAt(file, index, out)
                              : command.work(file, plan.outputs[index], out);
      });
      // Runs on failed results too, which lets info replace a failed file's output with a JSON
      // error line.
      if (command.finish) command.finish(result, file, index);
      return result;
    });
  };
  return command.aroundBatch ? command.aroundBatch(run) : run();
}

}  // namespace

bool RunsOnOneFile(const BatchOptions& batch, const std::optional<std::string>& out) {
  return IsSingleFile(batch) && out && !IsFolderOutput(*out);
}

int RunFileCommand(const BatchOptions& batch, const FileCommand& command) {
  // A command that writes files but was given no -o takes the batch path even for one file, since
  // only there is the output's name made.
  const bool one = command.outputName ? RunsOnOneFile(batch, command.out) : IsSingleFile(batch);
  return one ? RunOneFile(batch, command) : RunEachFile(batch, command);
}

}  // namespace orrimap::cli
