// The operating system's side of base/platform.h on Windows. Names arrive as UTF-8 and go to the
// system in their UTF-16 form; the system's error codes are turned into errno values, so that a
// message says the same words as on POSIX.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <random>
#include <thread>

#include "base/platform.h"

namespace orrimap::platform {

namespace {

// The largest block handed to one read or write of the C runtime (its count is an unsigned int).
constexpr std::size_t kMaxTransfer = 1u << 30;
// Only a name that is already taken uses up another attempt in CreateTemporary; after the last one
// the caller gets EEXIST.
constexpr int kTemporaryAttempts = 100;

// The first call has no buffer and only counts the UTF-16 units, the second fills the string:
// "é.png" is 6 bytes and becomes 5 units. The length is passed explicitly, so no terminator is
// counted. Empty text returns early because the system call rejects a length of zero.
std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr,
                        nullptr);
  return text;
}

// The errno value that says the same as the system's error code.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_BAD_EXE_FORMAT:
      return ENOEXEC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    default:
      return EIO;
  }
}

int LastErrno() { return ErrnoOf(::GetLastError()); }

// A name that leads nowhere: the file, or a folder on its way, is not there.
bool LeadsNowhere(DWORD code) {
  // Not the same set as the ENOENT group of ErrnoOf: ERROR_INVALID_NAME and ERROR_DIRECTORY are
  // EINVAL there but count as missing here.
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME ||
         code == ERROR_DIRECTORY || code == ERROR_BAD_NETPATH || code == ERROR_INVALID_DRIVE;
}

// Serves both Examine and ExamineOpen and leaves the handle open for its owner. Identity and size
// are filled in only for disk files, so both callers reset the facts first.
int FactsOfHandle(HANDLE handle, FileFacts& facts) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      facts.kind = FileKind::Device;
      return 0;
    case FILE_TYPE_PIPE:
      facts.kind = FileKind::Fifo;
      return 0;
    case FILE_TYPE_DISK:
      break;
    default:
      // An unknown type is also what GetFileType returns when it fails; only the last error tells
      // the two apart.
      if (::GetLastError() != NO_ERROR) return LastErrno();
      facts.kind = FileKind::Other;
      return 0;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return LastErrno();
  facts.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::Regular;
  // The volume's serial number and the 64-bit file index together identify the file, whatever name
  // led to it. The high half is widened before the shift, since shifting a 32-bit value by 32 is
  // undefined: high 1 and low 5 give 0x100000005.
  facts.identity = {info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return 0;
}

// The handle still belongs to the descriptor: it is closed through Close(fd), not with
// CloseHandle.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// How the C runtime passes an argument on a command line: quoted where it must be, backslashes
// doubled only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  // An empty argument must be quoted as well, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote the run is doubled and one more backslash escapes the quote itself, so one
    // backslash and a quote become three and a quote. Before any other character the run is copied
    // as it stands.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

// A name that leads nowhere is not an error: the result is 0 with the facts at their defaults, and
// callers go by the kind. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
int Examine(const std::string& path, FileFacts& facts) {
  facts = {};
  const std::wstring name = Widen(path);
  // No access asked for: a file another program holds open for writing can be examined too.
  HANDLE handle = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Saved at once, because the attribute query below may overwrite the last error, and a failure
    // there is reported with the reason the open gave.
    const DWORD code = ::GetLastError();
    if (LeadsNowhere(code)) return 0;
    // Not to be opened at all (held without sharing, say): its attributes still tell its kind.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return ErrnoOf(code);
    facts.kind =
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::Regular;
    facts.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return 0;
  }
  const int error = FactsOfHandle(handle, facts);
  ::CloseHandle(handle);
  return error;
}

int ExamineOpen(int fd, FileFacts& facts) {
  facts = {};
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  return FactsOfHandle(handle, facts);
}

std::filesystem::path PathOf(const std::string& name) { return std::filesystem::path(Widen(name)); }

std::string TextOf(const std::filesystem::path& path) { return Narrow(path.wstring()); }

// Binary mode keeps the bytes as they are; text mode would turn CR LF into LF and stop at a
// Ctrl-Z. _O_NOINHERIT keeps the descriptor out of programs started by RunProgram, which lets
// handles be inherited.
int OpenForReading(const std::string& path, int& fd) {
  return ::_wsopen_s(&fd, Widen(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
}

int Close(int fd) { return ::_close(fd) != 0 ? errno : 0; }

long long ReadSome(int fd, void* data, std::size_t size, int& error) {
  // The cap also keeps the count within the int that _read returns. A request for 3 GiB yields at
  // most 1 GiB, so a caller that needs it all must loop.
  const int n = ::_read(fd, data, static_cast<unsigned>(std::min(size, kMaxTransfer)));
  if (n < 0) error = errno;
  return n;
}

// Returns how many segments were filled whole, or -1 with error set; fewer than were given means
// the file ended. The segments are changed in place. With adjacent segments of 4, 4 and 8 bytes
// and 10 bytes left in the file, the result is 2, and the third segment now starts 2 bytes further
// on with 6 to go.
int ReadSegments(int fd, std::span<Segment> segments, int& error) {
  // Segments that lie one after the other in memory are read as one block.
  std::size_t next = 0;
  while (next < segments.size()) {
    std::size_t end = next + 1;
    std::size_t bytes = segments[next].size;
    auto* const start = static_cast<unsigned char*>(segments[next].data);
    while (end < segments.size() && segments[end].data == start + bytes) bytes += segments[end++].size;
    std::size_t got = 0;
    while (got < bytes) {
      const long long n = ReadSome(fd, start + got, bytes - got, error);
      if (n < 0) return -1;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    // The segments filled whole; one filled in part goes on where it stopped.
    for (; next < end && got >= segments[next].size; ++next) got -= segments[next].size;
    if (next < end) {
      segments[next].data = static_cast<unsigned char*>(segments[next].data) + got;
      segments[next].size -= got;
      return static_cast<int>(next);
    }
  }
  return static_cast<int>(next);
}

// The system hands out newly committed pages filled with zeros, so nothing is cleared here. The
// result is null on failure.
void* TakeZeroedPages(std::size_t bytes) {
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// MEM_RELEASE demands a size of 0 and the exact address VirtualAlloc returned; it frees the whole
// block, which is why the size goes unused.
void GiveBackPages(void* pages, std::size_t) { ::VirtualFree(pages, 0, MEM_RELEASE); }

int ResolveLinks(const std::string& target, std::string& resolved) {
  resolved = target;
  return 0;
}

// Attributes that cannot be read, as when the target does not exist yet, count as no objection.
int CheckMayReplace(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? EACCES : 0;
}

// Overwrites the six characters before the suffix, and on success leaves the name used in pattern.
// For ".orrimap-XXXXXX-out.png" with a suffix of 8, the position is 23 - 8 - 6 = 9, the first X.
int CreateTemporary(std::string& pattern, std::size_t suffixLength, int& fd) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  if (pattern.size() < suffixLength + 6) return EINVAL;
  const std::size_t at = pattern.size() - suffixLength - 6;
  thread_local std::mt19937 random{std::random_device{}()};
  // The bounds are inclusive and sizeof counts the terminating zero: 63 - 2 = 61 is the index of
  // the last of 62 letters.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    for (std::size_t i = 0; i < 6; ++i) pattern[at + i] = kLetters[pick(random)];
    // _O_CREAT with _O_EXCL tests for the name and creates the file in one step, so an existing
    // file is not opened by mistake.
    const int error =
        ::_wsopen_s(&fd, Widen(pattern).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// Flushing needs write access, hence _O_WRONLY; without _O_TRUNC the content stays.
int OpenToFlush(const std::string& path, int& fd) {
  return ::_wsopen_s(&fd, Widen(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
}

// Nothing to copy at this point: ReplaceFileW in PutInPlace carries the attributes over when it
// replaces the target.
int KeepAttributesOf(int, const std::string&) { return 0; }

int FlushToDisk(int fd) { return ::_commit(fd) != 0 ? errno : 0; }

long long WriteSome(int fd, const void* data, std::size_t size, int& error) {
  const int n = ::_write(fd, data, static_cast<unsigned>(std::min(size, kMaxTransfer)));
  if (n < 0) error = errno;
  return n;
}

// Without replaceExisting the move itself fails if the target exists, and ErrnoOf makes that
// EEXIST, which Commit relies on to throw OutputExists. No separate test is made, as a file could
// appear between test and move.
int PutInPlace(const std::string& from, const std::string& to, bool replaceExisting) {
  const std::wstring source = Widen(from);
  const std::wstring target = Widen(to);
  if (!replaceExisting)
    return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : LastErrno();
  // An existing file is replaced keeping its attributes, security and creation time.
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
      ::ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr))
    return 0;
  // Reached when there is no target yet or ReplaceFileW did not succeed; the error reported is
  // then that of this move.
  return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastErrno();
}

void SyncFolderOf(const std::string&) {}  // MOVEFILE_WRITE_THROUGH has done it

void RemoveFile(const std::string& path) { ::DeleteFileW(Widen(path).c_str()); }

// Counts the processors this process may run on: an affinity mask of 0x0F gives 4. The mask can be
// 0 when the process spans several processor groups, and hardware_concurrency may return 0 too,
// hence the minimum of 1.
int UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return std::popcount(static_cast<std::uint64_t>(process));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The query succeeds only on a console handle, so a stream redirected to a file or pipe gives
// false.
bool IsTerminal(int fd) {
  DWORD mode = 0;
  return ::GetConsoleMode(HandleOf(fd), &mode) != 0;
}

int TerminalColumns(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(HandleOf(fd), &info)) return 0;
  // Both edges are inclusive: Left 0 and Right 119 make 120 columns.
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// Splits the UTF-16 command line again, since argv has been through the process's narrow code page
// and may have lost characters. argv serves only if the split fails.
std::vector<std::string> Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

void UseBinaryStandardStreams() {
  for (int fd : {kStandardInput, kStandardOutput, kStandardError}) ::_setmode(fd, _O_BINARY);
  ::SetConsoleOutputCP(CP_UTF8);
  // The progress line erases the rest of its row with an escape sequence.
  const HANDLE console = HandleOf(kStandardError);
  DWORD mode = 0;
  // Adds one flag to the mode already set; if standard error is not a console, the query fails and
  // nothing changes.
  if (::GetConsoleMode(console, &mode)) ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

std::string RunningExecutable() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return {};
    // A name that does not fit is cut and n equals the buffer size, so only a smaller n proves it
    // whole. Otherwise the buffer doubles, from 260 to 520 and so on.
    if (n < name.size()) {
      name.resize(n);
      return Narrow(name);
    }
    name.resize(name.size() * 2);
  }
}

// Blocks until the program ends. The result tells whether it could be started; status is set only
// when that is 0. The command line consists of args alone, so the first of them stands where a
// program expects its own name.
int RunProgram(const std::string& path, const std::vector<std::string>& args, int& status) {
  std::wstring line;
  for (const std::string& a : args) {
    if (!line.empty()) line += L' ';
    AppendQuoted(line, Widen(a));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write to the command line, so it gets the string's own buffer. TRUE lets
  // the child inherit handles marked inheritable.
  if (!::CreateProcessW(Widen(path).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
    return LastErrno();
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  status = static_cast<int>(code);
  return 0;
}

// Puts the file position back afterwards, so sequential reads go on where they were; nothing else
// may use the descriptor meanwhile. It makes a single read, so the result can be shorter than
// size, and it is empty at the end of the file or on failure.
std::string ReadAt(int fd, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  const long long position = ::_lseeki64(fd, 0, SEEK_CUR);
  if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return {};
  int error = 0;
  const long long n = ReadSome(fd, bytes.data(), size, error);
  ::_lseeki64(fd, position, SEEK_SET);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

void PrepareHeapForLargeBuffers() {}

}  // namespace orrimap::platform
