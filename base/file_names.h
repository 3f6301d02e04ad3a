#pragma once
// Names of files as text: their folder, their last part, their extension and their full path,
// each taken by one rule wherever a name is looked at, made or shown.
//
// Names are bytes end to end: nothing here decodes, checks or converts them. A separator and a
// dot are single ASCII bytes, which never occur inside a UTF-8 sequence, so a name that is not
// UTF-8 (Latin-1, say) is split at the same bytes and comes back with its other bytes as they
// were. Case is ignored for the ASCII letters A-Z only: no other byte is ever changed or
// matched against another.
//
// The extension, with `/` the separator:
//   name                   extension   WithExtension(name, ".ASC")
//   "/data/run1.tl"        ".tl"       "/data/run1.ASC"
//   "run1.old.tl"          ".tl"       "run1.old.ASC"      only the last dot counts
//   "run1"                 none        "run1.ASC"          a name without one gets it appended
//   "/my.data/run1"        none        "/my.data/run1.ASC" a dot in a folder is no extension
//   "run1."                "."         "run1.ASC"          a trailing dot is an empty extension
//   ".hidden"              none        ".hidden.ASC"       a leading dot marks a hidden file
//   "..tl"                 ".tl"       "..ASC"             (only the first byte is the marker)
//   "." and ".."           none        "..ASC", "...ASC"   a folder's own names
//   "out/" and ""          none        "out/.ASC", ".ASC"  an empty last part
// This is the rule of ls, file managers and std::filesystem::path::extension.
#include <string>
#include <string_view>

namespace orrimap {

// The separators of a name on this platform.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/:";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The name's folder, up to and including its last separator ("/data/" of "/data/run1.tl", "/"
// of "/run1.tl"); empty for a name without a separator. FolderOf(n) + LastPartOf(n) == n.
std::string_view FolderOf(std::string_view name, std::string_view separators = kPathSeparators);

// The name without its folder ("run1.tl" of "/data/run1.tl"); empty for a name ending in a
// separator.
std::string_view LastPartOf(std::string_view name, std::string_view separators = kPathSeparators);

// The extension of the last part, with its dot (see the table above); empty when it has none.
std::string_view ExtensionOf(std::string_view name, std::string_view separators = kPathSeparators);

// The name with its extension replaced by `extension` (given with its dot: ".png"); a name
// without one gets `extension` appended. The folder stays as it is.
std::string WithExtension(std::string_view name, std::string_view extension,
                          std::string_view separators = kPathSeparators);

// Whether the name's extension is `extension` (given with its dot), the case of A-Z ignored:
// "MAP.PNG" has ".png"; ".png" (a hidden file) has none.
bool HasExtension(std::string_view name, std::string_view extension,
                  std::string_view separators = kPathSeparators);

// `name` inside `folder`: joined by one separator when `folder` does not end in one; `name`
// alone for an empty folder.
std::string InFolder(std::string_view folder, std::string_view name);

// The name as shown and compared: from the root, a relative name taken from the current folder,
// then tidied as text only: "." parts, "x/.." pairs and doubled separators removed ("a/./b",
// "a/c/../b" and "a//b" are all ".../a/b"). Symbolic links stay as the user named them; nothing
// is looked up on the disk but the current folder's name. Where the current folder has no name
// to be had (removed, or deeper than the system reports), the name tidied as it is. Never
// throws but for want of memory. A name to open or write is used as given, never this: a
// relative one works however deep its folder lies.
std::string FullPath(const std::string& name);

}  // namespace orrimap
