#include "StandardStreams.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "Charset.h"
#include "Descriptor.h"
#include "Failure.h"

namespace corvane {
namespace {

constexpr std::size_t blockSize = 8192;
constexpr Operation readingLine{"<stdin>", "read line"};
constexpr Operation writing{"<stdout>", "write"};

// Gathers bytes into blocks. Both operations give 0 or an error number.
//
// A signal handler may flush in the middle of either: bytes count only once they are in place, and
// no longer once their write has begun, so none is written twice. A write that is stuck on a
// stalled reader is thus given up, and does not hold the interrupt back.
class OutputBuffer {
 public:
  int append(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t copied = bytes.copy(block_.data() + size_, blockSize - size_);
      bytes.remove_prefix(copied);
      if ((size_ += copied) < blockSize) break;
      if (const int error = flush(descriptor)) return error;
    }
    return 0;
  }

  int flush(int descriptor) { return writeAll(descriptor, {block_.data(), size_.exchange(0)}); }

 private:
  std::array<char, blockSize> block_{};
  std::atomic<std::size_t> size_ = 0;
};

constinit OutputBuffer output;

void checkWrite(int error) {
  if (error == EPIPE) throw ReaderGone();
  if (error != 0) throw StreamFailure::systemError(writing, error);
}

}  // namespace

std::string readInputLine() {
  std::array<char, blockSize> buffer;
  std::string_view bytes = readSome(STDIN_FILENO, buffer, readingLine);
  if (bytes.empty()) throw StreamFailure::endOfFile(readingLine);

  // In no locale's character set is the line feed's byte part of another character.
  Decoder decoder(readingLine);
  std::string line;
  for (; !bytes.empty(); bytes = readSome(STDIN_FILENO, buffer, readingLine)) {
    const std::size_t lineFeed = bytes.find('\n');
    decoder.decode(bytes.substr(0, lineFeed), line);
    if (lineFeed != bytes.npos) break;
  }
  decoder.finish(line);
  return line;
}

void writeOutput(std::string_view text) {
  checkWrite(output.append(STDOUT_FILENO, encode(text, writing)));
  if (text.ends_with('\n') && isatty(STDOUT_FILENO)) flushOutput();
}

void flushOutput() {
  checkWrite(output.flush(STDOUT_FILENO));
}

void salvageOutput() noexcept {
  output.flush(STDOUT_FILENO);
}

void writeErrorLine(std::initializer_list<std::string_view> pieces) noexcept {
  OutputBuffer line;
  for (const std::string_view piece : pieces) line.append(STDERR_FILENO, piece);
  line.append(STDERR_FILENO, "\n");
  line.flush(STDERR_FILENO);
}

}  // namespace corvane
