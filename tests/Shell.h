// Runs the built program as a real process, from bash command lines in a scratch directory.

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace corvane {

struct Outcome {
  std::string out;
  std::string err;
  int status;  // The exit status, or minus the signal that ended the process.

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// The two ends of a pipe or terminal. Commands inherit neither unless it is handed to them.
struct Channel {
  static Channel pipe();
  static Channel terminal();
  ~Channel();

  int reader;
  int writer;
};

class Shell {
 public:
  Shell();
  ~Shell();

  void writeFile(const std::string& name, const std::string& content) const;

  // Starts a command with `corvane` on its path, in a UTF-8 locale and with no way around file
  // permissions. Each of `descriptors` is given to it under its key; otherwise its input is empty
  // and its outputs go into the Outcome.
  pid_t start(const std::string& command, const std::map<int, int>& descriptors = {}) const;
  Outcome finish(pid_t process) const;

  Outcome run(const std::string& command) const { return finish(start(command)); }

 private:
  std::string readFile(const std::string& name) const;

  std::filesystem::path directory_;
};

}  // namespace corvane
