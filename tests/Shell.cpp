/*
 * Starts bash commands in child processes and collects what they print and how they end. The
 * parent gets a process id from start and hands it to finish, which waits and then reads the two
 * output files in the scratch directory. Those files are shared by successive starts and emptied
 * by each, so finish one command before starting the next.
 */
#include "Shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace corvane {

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << "out " << testing::PrintToString(outcome.out.substr(0, 300)) << ", err "
             << testing::PrintToString(outcome.err) << ", status " << outcome.status;
}

Channel Channel::pipe() {
  int ends[2] = {};
  EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
  return {ends[0], ends[1]};
}

Channel Channel::terminal() {
  constexpr int flags = O_RDWR | O_NOCTTY | O_CLOEXEC;
  const int screen = posix_openpt(flags);
  EXPECT_EQ(unlockpt(screen), 0);
  return {screen, open(ptsname(screen), flags)};
}

Channel::~Channel() {
  close(reader);
  close(writer);
}

Shell::Shell() {
  std::string name = testing::TempDir() + "corvane-XXXXXX";
  directory_ = mkdtemp(name.data());
}

Shell::~Shell() {
  std::filesystem::remove_all(directory_);
}

void Shell::writeFile(const std::string& name, const std::string& content) const {
  std::ofstream(directory_ / name) << content;
}

std::string Shell::readFile(const std::string& name) const {
  std::ostringstream content;
  content << std::ifstream(directory_ / name).rdbuf();
  return content.str();
}

pid_t Shell::start(const std::string& command, const std::map<int, int>& descriptors) const {
  if (const pid_t child = fork()) return child;

  std::filesystem::current_path(directory_);
  // The copies made by dup2 lose O_CLOEXEC and survive into bash, while the originals close there.
  dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
  dup2(open(".out", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), STDOUT_FILENO);
  dup2(open(".err", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), STDERR_FILENO);
  // Comes after the defaults so that a given descriptor can replace one of them.
  for (const auto& [key, descriptor] : descriptors) dup2(descriptor, key);
  for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) prctl(PR_CAPBSET_DROP, power);

  std::filesystem::remove("corvane");
  std::filesystem::create_symlink(CORVANE_PROGRAM, "corvane");
  const char* const environment[] = {"PATH=.:/usr/bin:/bin", "LANG=C.UTF-8", nullptr};
  execle("/bin/bash", "bash", "--norc", "-c", command.c_str(), nullptr, environment);
  // Reached only if bash could not be started; _exit skips the exit handlers and buffers copied
  // from the parent.
  _exit(127);
}

Outcome Shell::finish(pid_t process) const {
  int status = 0;
  EXPECT_EQ(waitpid(process, &status, 0), process);
  // An end by SIGKILL gives -9, a plain exit 3 gives 3.
  return {readFile(".out"), readFile(".err"),
          WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status)};
}

}  // namespace corvane
