#include "Corpus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "Descriptor.h"

namespace corvane {
namespace {

// Small enough for a block and its words to stay in the processor's cache.
constexpr std::size_t blockSize = 32768;

int openCorpus(const char* path) {
  const Operation opening{path, "open"};
  int descriptor = TEMP_FAILURE_RETRY(open(path, O_RDONLY | O_NOCTTY));
  if (descriptor < 0) throw StreamFailure::systemError(opening, errno);

  // A standard stream that is closed must stay closed, and not turn into the corpus.
  if (descriptor <= STDERR_FILENO) {
    const int moved = fcntl(descriptor, F_DUPFD, STDERR_FILENO + 1);
    close(std::exchange(descriptor, moved));
    if (moved < 0) throw StreamFailure::systemError(opening, EMFILE);
  }

  struct stat status = {};
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    throw StreamFailure::isDirectory(opening);
  }
  return descriptor;
}

}  // namespace

Corpus::Corpus(const char* path)
    : reading_{path, "read"},
      decoder_(reading_),
      block_(blockSize),
      descriptor_(openCorpus(path)) {}

Corpus::~Corpus() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool Corpus::readInto(std::string& text) {
  const std::string_view bytes = readSome(descriptor_, block_, reading_);
  if (bytes.empty()) {
    close(std::exchange(descriptor_, -1));
    decoder_.finish(text);
    return false;
  }
  decoder_.decode(bytes, text);
  return true;
}

}  // namespace corvane
