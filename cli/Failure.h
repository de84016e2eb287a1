// The ways in which a run is cut short. Each is thrown where it is met and caught in `runProcess`.

#pragma once

#include <exception>
#include <stdexcept>
#include <string_view>

namespace corvane {

// A wrong command line. Its text is reported alone, without the program's name.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Nobody reads standard output any more, which ends the run but is no failure.
struct ReaderGone : std::exception {};

// Something done to a file or stream, by the names that a report gives to the two.
struct Operation {
  std::string_view stream;
  std::string_view name;
};

// Its text is "STREAM: OPERATION: KIND (DESCRIPTION)", the last only if there is one.
class StreamFailure : public std::runtime_error {
 public:
  static StreamFailure systemError(Operation operation, int errorNumber);
  static StreamFailure isDirectory(Operation operation);
  static StreamFailure endOfFile(Operation operation);
  static StreamFailure invalidBytes(Operation operation);

 private:
  StreamFailure(Operation operation, std::string_view kind, std::string_view description);
};

}  // namespace corvane
