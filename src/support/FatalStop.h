// The stop for a state that the program can never be in.
//
// Like every failure it travels as an exception to the top of the process, which writes out
// standard output, reports the text after the program's name and exits with status 1.

#pragma once

#include <stdexcept>
#include <string_view>

namespace corvane {

struct CallSite {
  std::string_view operation;
  std::string_view file;
  int line;
  int column;
  std::string_view moduleName;
};

class FatalStop : public std::runtime_error {
 public:
  // The text is `message`, then two lines that name the call site and this build.
  FatalStop(std::string_view message, const CallSite& site);
};

}  // namespace corvane
