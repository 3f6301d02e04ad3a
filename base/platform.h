#pragma once
// What the program asks of the operating system, in one place: every system header (unistd.h,
// sys/*.h, windows.h, ...) is included by platform_posix.cpp or platform_windows.cpp alone, one
// of which the build compiles; the build refuses such an include anywhere else
// (cmake/check_system_headers.cmake). Everything above speaks to the system through here.
//
// Names are UTF-8 byte strings on both systems (on POSIX any bytes at all): on Windows each is
// turned into its UTF-16 form when a file is opened or examined, and back when the system hands
// a name out. Failures are errno values (std::generic_category()) on both systems, so that a
// message says the same words everywhere ("No such file or directory").
//
// Open files are descriptors of the C runtime on both systems (an int; on Windows those of
// _wopen, in binary mode): whoever writes through fdopen or the like needs nothing else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orrimap::platform {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// What the name of a program ends in.
#ifdef _WIN32
inline constexpr const char* kProgramSuffix = ".exe";
#else
inline constexpr const char* kProgramSuffix = "";
#endif

// --- What a name leads to.

enum class FileKind { Missing, Regular, Folder, Device, Fifo, Socket, Other };

// Which file a name leads to, whatever the name: the device and the inode on POSIX, the volume's
// serial number and the file index on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileFacts {
  FileKind kind = FileKind::Missing;
  FileIdentity identity;
  std::uint64_t size = 0;
};

// Examines what `path` leads to, symbolic links followed, without opening it for reading or
// writing (nothing can block). A name that leads nowhere (no such file, or a part of its folder
// that is no folder) is FileKind::Missing and returns 0; any other refusal returns its errno.
int Examine(const std::string& path, FileFacts& facts);

// The same for an open descriptor.
int ExamineOpen(int fd, FileFacts& facts);

// The name as the C++ library's file functions take it (std::ifstream, std::filesystem): on
// Windows its UTF-16 form, so that a name beyond the code page opens all the same.
std::filesystem::path PathOf(const std::string& name);
// And back: the UTF-8 text of a path the library made.
std::string TextOf(const std::filesystem::path& path);

// --- Reading a spectrum file.

// Opens `path` for reading, shared: other programs may go on reading and writing it. On POSIX
// non-blocking, so that a FIFO cannot stall the caller in open() (a regular file ignores the
// flag). Returns 0 and sets `fd`, or the errno.
int OpenForReading(const std::string& path, int& fd);

// Closes a descriptor; the errno of a failing close, or 0.
int Close(int fd);

// One read of at most `size` bytes: how many arrived (0 at the end), or -1 with `error` set. An
// interrupted call is tried again here.
long long ReadSome(int fd, void* data, std::size_t size, int& error);

// A block of memory a read fills.
struct Segment {
  void* data;
  std::size_t size;
};

// Reads the segments in turn, each straight into its memory, with no buffer in between: on POSIX
// they go to the system together (a scatter read), since a system call per segment would cost
// more than the whole rest of a load. Returns how many segments were filled whole (fewer than
// given: the file ended), or -1 with `error` set. The segments' entries are used up.
int ReadSegments(int fd, std::span<Segment> segments, int& error);

// --- Memory for the records.

// Zeroed pages of `bytes`, mapped in at once (a load touches every byte); nullptr when the system
// has none.
void* TakeZeroedPages(std::size_t bytes);
void GiveBackPages(void* pages, std::size_t bytes);

// --- The safe writer's steps (base/safe_file.h says how they fit together).

// Follows symbolic links as text, one hop at a time, without making anything absolute: a
// relative link is taken from the folder of the link. Sets `resolved` to the first name that is
// no link (it may not exist: a link to a file yet to be written). Windows: the name as it is.
int ResolveLinks(const std::string& target, std::string& resolved);

// 0 when the file at `path` is absent or may be written by this process (replacing a file is
// writing it, although its folder alone would allow the rename); else the errno.
int CheckMayReplace(const std::string& path);

// Creates a new, empty file of the name `pattern`, whose six bytes before its last
// `suffixLength` are replaced by random ones ("XXXXXX"): readable and writable by the owner
// alone, not inherited by child processes. Returns 0 and sets `fd` (the name in `pattern`), or
// the errno.
int CreateTemporary(std::string& pattern, std::size_t suffixLength, int& fd);

// Opens a file just written by name, to flush it (its descriptor may have been replaced by a
// library that re-created the file).
int OpenToFlush(const std::string& path, int& fd);

// Gives the file open at `fd` what the file it will replace has: the permissions and, where
// allowed, the owner of an existing `target`; else those of any new file (0666 less the umask).
// Windows: nothing to do here, the replacement keeps the target's attributes.
int KeepAttributesOf(int fd, const std::string& target);

// Flushes the file's data to the disk.
int FlushToDisk(int fd);

// One write of at most `size` bytes: how many were taken, or -1 with `error` set. An interrupted
// call is tried again here.
long long WriteSome(int fd, const void* data, std::size_t size, int& error);

// Puts the file `from` in the place of `to` in one step. With `replaceExisting` false it fails
// with EEXIST when `to` exists (checked in the same step). POSIX: rename(2), renameat2 with
// RENAME_NOREPLACE; Windows: ReplaceFileW over an existing file (keeps its attributes), else
// MoveFileExW (MOVEFILE_REPLACE_EXISTING where asked, and MOVEFILE_WRITE_THROUGH).
int PutInPlace(const std::string& from, const std::string& to, bool replaceExisting);

// Makes a completed PutInPlace last where the system needs telling: the entry in the folder of
// `path` is flushed too. Failures are ignored: the file is in place all the same.
void SyncFolderOf(const std::string& path);

// Removes the file; failures are ignored.
void RemoveFile(const std::string& path);

// --- The process.

// The cores this process may run on: on a cluster's node those the scheduler gave the task,
// rather than all the machine's. At least 1.
int UsableCores();

// Whether the descriptor is a terminal (a console on Windows).
bool IsTerminal(int fd);

// The terminal's width in columns; 0 where it is not known.
int TerminalColumns(int fd);

// The arguments of the program as UTF-8: on POSIX `argv` as it is, on Windows the wide command
// line (GetCommandLineW) split as the C runtime splits it and converted once, here at the edge.
std::vector<std::string> Arguments(int argc, char** argv);

// Standard input, output and error as byte streams: on Windows in binary mode, so that the
// output is the same bytes as on POSIX (no line break turned into CR LF), and the console shows
// UTF-8. Nothing to do on POSIX.
void UseBinaryStandardStreams();

// The running executable's full name; empty where the system does not tell it.
std::string RunningExecutable();

// Runs the program `path` with `args` (args[0] its own name) and returns its exit status in
// `status`. POSIX: the process becomes it (execv), so that this returns only on failure; Windows:
// a new process is started and waited for. Returns 0 once `status` is set, else the errno.
int RunProgram(const std::string& path, const std::vector<std::string>& args, int& status);

// Up to `size` bytes of the open file from `offset` on, the descriptor's position untouched;
// fewer at the file's end or on failure.
std::string ReadAt(int fd, std::uint64_t offset, std::size_t size);

// Makes the heap ready for a few tens of megabytes of buffers each written once right after it is
// allocated (a picture's): they stay on the heap, which grows in one step, keeps what is freed
// for the next buffer, and asks the system for huge pages. Changes nothing but speed; where the
// system refuses, small pages serve as before. Nothing to do on Windows.
void PrepareHeapForLargeBuffers();

}  // namespace orrimap::platform
