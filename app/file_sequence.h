#pragma once
// Stepping through the spectrum files of one folder, as the previous/next buttons do: the
// folder's files that pass the file dialog's filter, sorted by name.
#include <optional>
#include <string>
#include <vector>

namespace orrimap {

// The file dialog's filters: "tolva file" (*.tl) and all files.
enum class FileFilter { TolvaFiles, AllFiles };

// The filter under which the file dialog lists `fileName`: TolvaFiles for a name whose
// extension is ".tl" (in any case; base/file_names.h), AllFiles for any other.
FileFilter FilterFor(const std::string& fileName);

// Whether a file named `name` (its folder or not) is listed under `filter`.
bool PassesFilter(const std::string& name, FileFilter filter);

// Names (not paths) of the regular files in `folder` that pass `filter`, sorted by name
// (byte order); empty when the folder cannot be read.
std::vector<std::string> FolderFiles(const std::string& folder, FileFilter filter);

// The files that belong together with `current`: those of its folder under its filter, as the
// previous/next buttons step through them. SequenceFiles gives them as paths (the folder as
// `current` names it, joined with each name), sorted by name; InSequence tells whether `file`
// (one not listed then, e.g. written since) is one of them: in the same folder, by the two
// folders' full paths, and under the filter of `current`.
std::vector<std::string> SequenceFiles(const std::string& current);
bool InSequence(const std::string& current, const std::string& file);

struct FileStep {
  std::string path;  // the file stepped to: its folder as `current` names it, and its name
  int number = 0;    // its place among the folder's files, 1..count
  int count = 0;     // the folder's files under the filter of `current`
};

// The file before (direction < 0) or after (direction > 0) `current` in its folder, under
// the filter of `current`. A file that has vanished steps from where its name would sort.
// Nothing before the first file, after the last, or in a folder that cannot be read.
std::optional<FileStep> StepFile(const std::string& current, int direction);

}  // namespace orrimap
