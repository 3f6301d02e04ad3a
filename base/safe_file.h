#pragma once
// The one way a file is written: never through anything that is not a regular file, never over
// an input, and never in place. The bytes go to a new temporary file in the target's folder,
// which replaces the target by rename only once it is complete, flushed to the disk and closed
// without error. Until then the target keeps its content byte for byte, whatever fails.
//
//   SafeFileWriter out(target, {input});   // checks the target, creates the temporary file
//   WriteAll(out.fd(), bytes, size);       // or a library writes out.TemporaryPath() by name
//   out.Commit();                          // flush, fsync, close, check, permissions, rename
//
// Names are bytes: nothing here converts, completes or makes a name absolute, so a name that is
// not UTF-8, or a relative one inside a folder deeper than PATH_MAX, works as given. The system
// calls are base/platform.h's.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace orrimap {

// An output target refused before anything is written: a device, FIFO, socket or folder, or the
// same file as an input. what() is the whole message ("Cannot write "out.png": it is a FIFO
// (named pipe), not a regular file; nothing written.").
class OutputRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a write does with a file that exists under the target's name: replace it, or leave it
// alone and fail with OutputExists. Whoever replaces a file has been told so beforehand: the
// user answered the overwrite question, or gave --force.
enum class WhenExists { Replace, Refuse };

// An existing target left alone (WhenExists::Refuse): a std::system_error of
// std::errc::file_exists, "Cannot write "<target>": File exists", that names the target as given.
class OutputExists : public std::system_error {
 public:
  explicit OutputExists(const std::string& target);
  const std::string& Target() const { return target_; }

 private:
  std::string target_;
};

// Whether writing `target` would replace a file: it names a regular file, symbolic links
// followed as the writer follows them. A link that leads nowhere replaces nothing (the writer
// creates the file it names), nor does a name that leads nowhere; what CheckOutputTarget
// refuses (a folder, a device, ...) is never replaced either.
bool OutputTargetExists(const std::string& target);

// Checks an output target without opening it (nothing can block):
//  - absent, or a regular file (symbolic links followed): accepted;
//  - a device, FIFO, socket or folder: OutputRefused;
//  - the same file as any of `inputs` (same device and inode, whether reached by the same name,
//    a symbolic link or a hard link): OutputRefused. Inputs that do not exist are skipped;
//  - a name the system cannot examine (a folder on the way that may not be searched, a loop of
//    links, ...): std::system_error with the system's reason;
//  - with WhenExists::Refuse, an existing file (OutputTargetExists): OutputExists.
void CheckOutputTarget(const std::string& target, const std::vector<std::string>& inputs = {},
                       WhenExists whenExists = WhenExists::Replace);

// A file being written under a temporary name, beside the file it will replace.
class SafeFileWriter {
 public:
  // Runs CheckOutputTarget (an existing file refused with WhenExists::Refuse), then creates a
  // new, empty temporary file (mode 0600, close-on-exec) in the folder of the target, symbolic
  // links resolved: committing replaces the file the link points to and keeps the link. Throws
  // OutputRefused, OutputExists or std::system_error ("Cannot write "<target>": <reason>");
  // nothing is created then.
  explicit SafeFileWriter(const std::string& target, const std::vector<std::string>& inputs = {},
                          WhenExists whenExists = WhenExists::Replace);
  // Removes the temporary file unless committed.
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // The open descriptor of the temporary file, for write(2), fdopen and the like; -1 after
  // Commit or Discard. Whoever takes it over (fdopen) must leave it open: Commit closes it.
  int fd() const { return fd_; }
  // The temporary file's name, for libraries that write by name (they may truncate or
  // re-create it; Commit then flushes whatever the name holds).
  const std::string& TemporaryPath() const { return temporary_; }
  // The target as given.
  const std::string& Target() const { return target_; }

  // Flushes the file to the disk, closes it (checked), checks that the name still holds a
  // regular file, gives it the target's permissions (an existing target's mode and, where
  // allowed, owner; else 0666 less the umask), and renames it over the target. With
  // WhenExists::Refuse, a file made under the target's name since the check is left alone
  // (OutputExists), checked in one step with putting the file in place. Any failure throws
  // std::system_error ("Cannot write "<target>": <reason>") after removing the temporary file;
  // the target is untouched.
  void Commit();
  // Removes the temporary file now; the target is untouched. Never throws.
  void Discard() noexcept;

 private:
  [[noreturn]] void Fail(int error);

  std::string target_;    // as given
  std::string resolved_;  // symbolic links followed: the name the rename replaces
  std::string temporary_;
  WhenExists whenExists_;
  int fd_ = -1;
};

// Writes every byte to `fd`, riding out short writes and interrupted calls. Throws
// std::system_error carrying the system's reason and `name` ("Cannot write "<name>"").
void WriteAll(int fd, const void* data, std::size_t size, const std::string& name);

// "Cannot write "<name>"", the start of every failure message of a write.
std::string CannotWrite(const std::string& name);

}  // namespace orrimap
