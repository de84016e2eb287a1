// The corpus file, read once from its start, a block at a time. It may just as well be a pipe.
//
// For one thread at a time. Whatever goes wrong is a StreamFailure under the path as it was given.

#pragma once

#include <string>
#include <vector>

#include "Charset.h"
#include "Failure.h"

namespace corvane {

class Corpus {
 public:
  // Opens the file and reads none of it. `path` must outlive the Corpus.
  explicit Corpus(const char* path);
  Corpus(const Corpus&) = delete;
  Corpus& operator=(const Corpus&) = delete;
  ~Corpus();

  // Appends the next whole letters to `text`, if any, and tells whether more may follow. Once it
  // has said no, the file is closed and it must not be asked again.
  bool readInto(std::string& text);

 private:
  Operation reading_;
  Decoder decoder_;
  std::vector<char> block_;
  int descriptor_;
};

}  // namespace corvane
