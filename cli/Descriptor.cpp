#include "Descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {
namespace {

// Tells whether the call that has just failed should be made again, once the time for it has come.
bool awaitRetry(int descriptor, short event) {
  // Whoever shares a standard stream with us may have left it non-blocking.
  pollfd request = {descriptor, event, 0};
  return (errno == EAGAIN && poll(&request, 1, -1) >= 0) || errno == EINTR;
}

}  // namespace

std::string_view readSome(int descriptor, std::span<char> buffer, Operation operation) {
  for (;;) {
    const ssize_t size = read(descriptor, buffer.data(), buffer.size());
    if (size >= 0) return {buffer.data(), static_cast<std::size_t>(size)};
    if (!awaitRetry(descriptor, POLLIN)) throw StreamFailure::systemError(operation, errno);
  }
}

int writeAll(int descriptor, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t size = write(descriptor, bytes.data(), bytes.size());
    if (size >= 0) {
      bytes.remove_prefix(size);
    } else if (!awaitRetry(descriptor, POLLOUT)) {
      return errno;
    }
  }
  return 0;
}

}  // namespace corvane
