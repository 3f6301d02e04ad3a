#include "app/start_file.h"

#include <system_error>

namespace orrimap {

namespace fs = std::filesystem;

namespace {

// Whether `inner` is `outer` or lies below it, both taken where their links lead.
bool LiesInside(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  const fs::path in = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  const fs::path out = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  const fs::path relative = in.lexically_relative(out);  // "." for the folder itself
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

fs::path StartFile(const fs::path& executableDir, const fs::path& buildTree, const fs::path& buildSample) {
  const fs::path installed = (executableDir / ".." / kInstalledSample).lexically_normal();
  std::error_code ec;
  if (fs::is_regular_file(installed, ec)) return installed;
  if (!buildTree.empty() && LiesInside(executableDir, buildTree)) return buildSample.lexically_normal();
  return installed;
}

}  // namespace orrimap
