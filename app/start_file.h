#pragma once
// The file the viewer starts with in its file name field, and so the folder its file dialog
// starts in: the sample that comes with the programs. Installed, the sample lies under the
// prefix beside bin/; in a build tree, the build writes it at a place of its own.
#include <filesystem>

namespace orrimap {

// The sample's place under an installation prefix.
inline constexpr const char* kInstalledSample = "share/orrimap/samples/kemro.tl";

// The start file of a viewer whose executable lies in the folder `executableDir`:
// - the installed sample, <executableDir>/../share/orrimap/samples/kemro.tl, where it exists;
// - else, when `executableDir` lies inside `buildTree` (empty: no build tree known), the build's
//   sample `buildSample`;
// - else the installed sample's place all the same (Load/Disp then says that it is missing).
// Paths are made normal (no "." or ".." parts); symbolic links count where they lead.
std::filesystem::path StartFile(const std::filesystem::path& executableDir,
                                const std::filesystem::path& buildTree,
                                const std::filesystem::path& buildSample);

}  // namespace orrimap
