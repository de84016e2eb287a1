// What surrounds a run: the start-up before it, and the one way out after it.

#pragma once

#include <span>
#include <string_view>

namespace corvane {

// Views of the process's argument vector, which lasts as long as the process.
struct CommandLine {
  std::string_view programName;  // The invocation path after its last "/".
  std::span<const char* const> arguments;
};

// Sets up the signals, the locale, the allocator and the worker pool, and calls `run`. However that
// ends, writes out standard output, reports any failure and returns the exit status. For the main
// thread, once.
int runProcess(int argc, const char* const* argv, void (*run)(const CommandLine&));

}  // namespace corvane
