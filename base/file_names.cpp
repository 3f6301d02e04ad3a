/*
 * Splits file names by byte position: the last separator gives the start of the last part, and the
 * extension is looked for only from there on. The public functions cut or join at these two
 * positions, so they agree on every name. Those returning string_view point into the caller's
 * text, which must outlive the result.
 */
#include "base/file_names.h"

#include <filesystem>
#include <system_error>

#include "base/platform.h"

namespace orrimap {

namespace {

// Where the last part begins.
std::size_t LastPartStart(std::string_view name, std::string_view separators) {
  const std::size_t separator = name.find_last_of(separators);
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// Where the extension of the last part begins; npos for none.
std::size_t ExtensionStart(std::string_view name, std::string_view separators) {
  const std::size_t start = LastPartStart(name, separators);
  const std::string_view last = name.substr(start);
  if (last == "." || last == "..") return std::string_view::npos;
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string_view::npos;
  // The dot was counted within the last part, so the folder's length is added: "/data/run1.tl"
  // gives 6 + 4 = 10.
  return start + dot;
}

// Independent of the locale, unlike std::tolower; bytes above 127 pass through unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view FolderOf(std::string_view name, std::string_view separators) {
  return name.substr(0, LastPartStart(name, separators));
}

std::string_view LastPartOf(std::string_view name, std::string_view separators) {
  return name.substr(LastPartStart(name, separators));
}

std::string_view ExtensionOf(std::string_view name, std::string_view separators) {
  const std::size_t dot = ExtensionStart(name, separators);
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string WithExtension(std::string_view name, std::string_view extension, std::string_view separators) {
  // Without an extension the position is npos, and substr then takes the whole name.
  std::string result(name.substr(0, ExtensionStart(name, separators)));
  result += extension;
  return result;
}

bool HasExtension(std::string_view name, std::string_view extension, std::string_view separators) {
  const std::string_view own = ExtensionOf(name, separators);
  if (own.size() != extension.size()) return false;
  for (std::size_t i = 0; i < own.size(); ++i)
    if (AsciiLower(own[i]) != AsciiLower(extension[i])) return false;
  return true;
}

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string result(folder);
  // The empty test comes first because back() needs a character; it also keeps a bare name from
  // becoming one at the root.
  if (!result.empty() && kPathSeparators.find(result.back()) == std::string_view::npos) result += '/';
  result += name;
  return result;
}

std::string FullPath(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path given = platform::PathOf(name);
  // With an error code this reports failure instead of throwing, and the given name is then tidied
  // in its place.
  const std::filesystem::path full = std::filesystem::absolute(given, ec);
  return platform::TextOf((ec ? given : full).lexically_normal());
}

}  // namespace orrimap
