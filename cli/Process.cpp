#include "Process.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <new>

#include "Failure.h"
#include "StandardStreams.h"
#include "support/WorkerPool.h"

namespace corvane {
namespace {

CommandLine commandLineOf(int argc, const char* const* argv) {
  if (argc == 0) return {};
  const std::string_view path = argv[0];
  const std::size_t slash = path.rfind('/');
  return {slash == path.npos ? path : path.substr(slash + 1), {argv + 1, argv + argc}};
}

// Workers block all signals, so this runs on the main thread, between two of its steps.
void onInterrupt(int signal) {
  salvageOutput();
  std::raise(signal);
}

void setUpSignals() {
  std::signal(SIGPIPE, SIG_IGN);

  // The default action is back in force as soon as the handler starts. That makes its own signal
  // end the process, and a second interrupt too if standard output will not take what is left.
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigaction(SIGINT, &action, nullptr);
}

// A locale that is not installed leaves the C locale in force.
void setUpLocale() {
  errno = 0;
  if (!std::setlocale(LC_CTYPE, "") && errno == ENOMEM) throw std::bad_alloc();
}

// The allocator reserves 64 MiB of addresses for each thread. Where addresses are limited that
// wastes them, and a thread that gets none spends a system call and a page on every allocation.
void setUpAllocator() {
  rlimit addresses = {};
  if (getrlimit(RLIMIT_AS, &addresses) == 0 && addresses.rlim_cur != RLIM_INFINITY) {
    mallopt(M_ARENA_MAX, 1);
  }
}

// Allocates nothing, since the failure may be that memory has run out.
int fail(std::initializer_list<std::string_view> report) {
  salvageOutput();
  writeErrorLine(report);
  return EXIT_FAILURE;
}

}  // namespace

int runProcess(int argc, const char* const* argv, void (*run)(const CommandLine&)) {
  const CommandLine commandLine = commandLineOf(argc, argv);
  try {
    setUpSignals();
    setUpLocale();
    setUpAllocator();
    const WorkerPool pool(onlineProcessors());
    run(commandLine);
    flushOutput();
    return EXIT_SUCCESS;
  } catch (const ReaderGone&) {
    return EXIT_SUCCESS;
  } catch (const UsageError& error) {
    return fail({error.what()});
  } catch (const std::bad_alloc&) {
    return fail({commandLine.programName, ": out of memory"});
  } catch (const std::exception& failure) {
    return fail({commandLine.programName, ": ", failure.what()});
  }
}

}  // namespace corvane
