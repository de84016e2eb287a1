// Conversion between the locale's character set and the valid UTF-8 that the program works in.
//
// What does not convert is a StreamFailure of the operation on whose behalf it is done.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Failure.h"

namespace corvane {

// Decodes one stream, whose pieces may begin and end anywhere. For one thread at a time.
class Decoder {
 public:
  explicit Decoder(Operation operation);
  ~Decoder();

  // Appends the letters that `bytes` completes to `text`.
  void decode(std::string_view bytes, std::string& text);

  // Appends any letter that was still waiting to see what follows. Fails if a letter is cut off.
  void finish(std::string& text);

 private:
  void require(bool isValid) const;

  Operation operation_;
  std::unique_ptr<class Converter> converter_;  // None for UTF-8 and ASCII, which are only checked.
  bool isAsciiOnly_;
  std::string cutOff_;  // The start of a letter that the next piece must complete.
};

std::string encode(std::string_view text, Operation operation);

}  // namespace corvane
