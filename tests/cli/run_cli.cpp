/*
 * Starts the command-line program as a child process and returns what it wrote to standard output
 * and standard error, with its exit status. Both public functions go through Run and differ only
 * in the input file, the folder and where the output goes. Run makes the pipes, spawns the child,
 * closes its own write ends, reads both pipes to their end and only then waits for the child. A
 * system call that fails is thrown as std::system_error, not returned as a result.
 */
#include "cli/run_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace orrimap::cli_test {
namespace {

// Reads errno, so no other call may come between the failure and this one.
[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

CliResult Run(const std::vector<std::string>& args, const std::filesystem::path& cwd,
              const std::filesystem::path& input, const std::string& outputTo) {
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) Fail("pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  if (outputTo.empty())
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // The child carries out the actions in the order they were added. These closes must follow the
  // dup2 actions, whose copies stay open as descriptors 1 and 2.
  for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  // The folder changes last, so relative input and output paths are still opened from the test's
  // own folder.
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<std::string> argvText{ORRIMAP_CLI_PATH};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into argvText, which must not change from here until the spawn.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid;
  const int spawnError = posix_spawn(&pid, ORRIMAP_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the parent kept these write ends open, the reads below would never see the end of the pipes
  // and the loop would not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawnError != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    // posix_spawn returns its error instead of setting errno, and the closes above may have
    // changed errno, so it is set just before Fail reads it.
    errno = spawnError;
    Fail("posix_spawn");
  }

  // Both pipes are drained together, so a child that fills one of them never blocks.
  CliResult result;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    for (int i = 0; i < 2; ++i) {
      // poll ignores a negative descriptor, which is how a finished pipe is left out. A hang-up
      // may come without POLLIN, so any event leads to a read.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, std::size_t(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail("waitpid");
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                 const std::string& outputTo) {
  return Run(args, cwd, "/dev/null", outputTo);
}

CliResult RunCliWithInput(const std::vector<std::string>& args, const std::filesystem::path& input) {
  return Run(args, {}, input, {});
}

}  // namespace orrimap::cli_test
