/*
 * Writes a file under a temporary name beside its target and moves it into place when it is
 * complete. The constructor of SafeFileWriter checks the target and creates the temporary file,
 * the caller fills it through the descriptor or by name, and Commit flushes, closes and moves it.
 * Two fields carry the state: fd_ is -1 when nothing is open, and temporary_ is empty when there
 * is nothing to remove. Platform calls return errno values, which become exceptions naming the
 * target.
 */
#include "base/safe_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/file_names.h"
#include "base/platform.h"

namespace orrimap {

namespace {

// The temporary file's name keeps at most this much of the target's name (its end, so that the
// extension stays), well inside the 255 bytes a name may have.
constexpr std::size_t kNameKept = 200;
constexpr const char* kTemporaryPrefix = ".orrimap-";
// Must stay six characters long, the number CreateTemporary overwrites before the suffix.
constexpr const char* kRandomPart = "XXXXXX";

// Only builds the exception; the caller throws it. The generic category fits because the platform
// layer reports errno values on Windows too.
std::system_error SystemFailure(int error, const std::string& name) {
  return std::system_error(error, std::generic_category(), CannotWrite(name));
}

// What a file of this kind is called in a refusal; nullptr for a regular file.
const char* KindOf(platform::FileKind kind) {
  switch (kind) {
    case platform::FileKind::Regular:
      return nullptr;
    case platform::FileKind::Device:
      return "a device";
    case platform::FileKind::Fifo:
      return "a FIFO (named pipe)";
    case platform::FileKind::Socket:
      return "a socket";
    default:
      return "not a file";
  }
}

}  // namespace

std::string CannotWrite(const std::string& name) { return "Cannot write \"" + name + "\""; }

OutputExists::OutputExists(const std::string& target)
    : std::system_error(EEXIST, std::generic_category(), CannotWrite(target)), target_(target) {}

bool OutputTargetExists(const std::string& target) {
  platform::FileFacts facts;
  return !target.empty() && platform::Examine(target, facts) == 0 &&
         facts.kind == platform::FileKind::Regular;
}

void CheckOutputTarget(const std::string& target, const std::vector<std::string>& inputs,
                       WhenExists whenExists) {
  platform::FileFacts out;
  if (const int error = platform::Examine(target, out)) throw SystemFailure(error, target);
  if (out.kind == platform::FileKind::Missing) return;  // to be created; the creation tells the rest
  // A folder is what the system itself would report on opening it for writing.
  if (out.kind == platform::FileKind::Folder) throw SystemFailure(EISDIR, target);
  if (const char* kind = KindOf(out.kind))
    throw OutputRefused(CannotWrite(target) + ": it is " + kind + ", not a regular file; nothing written.");
  // Runs before the WhenExists test, so a target that is also an input is refused as such in
  // either mode. A missing input has no identity to compare and is skipped.
  for (const std::string& input : inputs) {
    platform::FileFacts in;
    if (platform::Examine(input, in) == 0 && in.kind != platform::FileKind::Missing &&
        in.identity == out.identity)
      throw OutputRefused(CannotWrite(target) + ": it is the same file as the input \"" + input +
                          "\"; nothing written.");
  }
  if (whenExists == WhenExists::Refuse) throw OutputExists(target);
}

SafeFileWriter::SafeFileWriter(const std::string& target, const std::vector<std::string>& inputs,
                               WhenExists whenExists)
    : target_(target), whenExists_(whenExists) {
  // The destructor does not run if a constructor throws, so the checks come first and the
  // temporary file is created last. File operations use resolved_, messages use the target as
  // given.
  if (target.empty()) throw SystemFailure(ENOENT, target);
  CheckOutputTarget(target, inputs, whenExists);
  if (const int error = platform::ResolveLinks(target, resolved_)) throw SystemFailure(error, target);
  if (const int error = platform::CheckMayReplace(resolved_)) throw SystemFailure(error, target);
  std::string last(LastPartOf(resolved_));
  // Cuts from the front: a name of 230 bytes loses its first 30, and the temporary name is then 9
  // + 6 + 1 + 200 = 216 bytes long.
  if (last.size() > kNameKept) last.erase(0, last.size() - kNameKept);
  const std::string suffix = "-" + last;
  std::string pattern = std::string(FolderOf(resolved_)) + kTemporaryPrefix + kRandomPart + suffix;
  if (const int error = platform::CreateTemporary(pattern, suffix.size(), fd_)) {
    fd_ = -1;
    throw SystemFailure(error, target);
  }
  temporary_ = pattern;
}

SafeFileWriter::~SafeFileWriter() { Discard(); }

// May be called repeatedly, as each step resets its field. The file is closed before it is
// removed, because Windows does not delete a file held open without delete sharing.
void SafeFileWriter::Discard() noexcept {
  if (fd_ >= 0) platform::Close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) platform::RemoveFile(temporary_);
  temporary_.clear();
}

void SafeFileWriter::Fail(int error) {
  Discard();
  // A zero would read as success in the message, so it becomes EIO.
  throw SystemFailure(error != 0 ? error : EIO, target_);
}

void SafeFileWriter::Commit() {
  if (temporary_.empty()) throw std::logic_error("SafeFileWriter::Commit: nothing to commit");
  // A library that wrote by name may have made a new file of that name: flush what the name holds.
  platform::FileFacts written;
  if (const int error = platform::Examine(temporary_, written)) Fail(error);
  if (written.kind == platform::FileKind::Missing) Fail(ENOENT);
  if (written.kind != platform::FileKind::Regular) Fail(EINVAL);
  platform::FileFacts own;
  // If a library re-created the file, fd_ still refers to the old one, and flushing that would not
  // secure the new content. The name is then opened afresh.
  if (fd_ < 0 || platform::ExamineOpen(fd_, own) != 0 || own.identity != written.identity) {
    if (fd_ >= 0) platform::Close(fd_);
    fd_ = -1;
    if (const int error = platform::OpenToFlush(temporary_, fd_)) {
      fd_ = -1;
      Fail(error);
    }
  }
  // Done before the flush, so that changes made to the file here are flushed with it.
  if (const int error = platform::KeepAttributesOf(fd_, resolved_)) Fail(error);
  if (const int error = platform::FlushToDisk(fd_)) Fail(error);
  // fd_ is cleared before the close: should the close fail, Discard must not close the same number
  // again, since it may by then belong to another file.
  const int fd = std::exchange(fd_, -1);
  if (const int error = platform::Close(fd)) Fail(error);

  if (const int error = platform::PutInPlace(temporary_, resolved_, whenExists_ == WhenExists::Replace)) {
    // The constructor found no such file, so it appeared since then; it is left alone and only the
    // temporary file goes.
    if (error == EEXIST && whenExists_ == WhenExists::Refuse) {
      Discard();
      throw OutputExists(target_);
    }
    Fail(error);
  }
  // The temporary name has been moved away; clearing it leaves the destructor nothing to remove
  // and makes a second Commit throw.
  temporary_.clear();
  platform::SyncFolderOf(resolved_);
}

void WriteAll(int fd, const void* data, std::size_t size, const std::string& name) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    int error = 0;
    const long long n = platform::WriteSome(fd, next, size, error);
    if (n < 0) throw SystemFailure(error, name);
    // Without this, a write that accepts nothing would repeat the loop forever.
    if (n == 0) throw SystemFailure(EIO, name);
    next += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace orrimap
