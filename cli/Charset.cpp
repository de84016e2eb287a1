#include "Charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <new>

#include "Utf8.h"

namespace corvane {
namespace {

constexpr const char* utf8 = "UTF-8";

const char* localeCharset() {
  return nl_langinfo(CODESET);
}

bool localeIsAscii() {
  return localeCharset() == std::string_view("ANSI_X3.4-1968");
}

bool localeNeedsConversion() {
  return localeCharset() != std::string_view(utf8) && !localeIsAscii();
}

}  // namespace

// One of the C library's conversions.
class Converter {
 public:
  Converter(const char* from, const char* to, Operation operation)
      : handle_(iconv_open(to, from)), operation_(operation) {
    if (reinterpret_cast<std::intptr_t>(handle_) != -1) return;
    if (errno == ENOMEM) throw std::bad_alloc();
    throw StreamFailure::systemError(operation, errno);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(handle_); }

  // Appends to `out`, and gives the number of bytes at the end of `in` that are not yet a letter.
  std::size_t convert(std::string_view in, std::string& out) {
    while (!in.empty()) {
      char* next = const_cast<char*>(in.data());
      std::size_t left = std::min(in.size(), sliceSize);
      step(&next, &left, out);
      if (next == in.data()) break;
      in.remove_prefix(next - in.data());
    }
    return in.size();
  }

  // Some conversions hold a letter back in case the next one combines with it.
  void finish(std::string& out) { step(nullptr, nullptr, out); }

 private:
  // Input goes in slices whose output always fits. Some conversions never recover from running out
  // of room between the two letters of one character.
  static constexpr std::size_t sliceSize = 1024;
  static constexpr std::size_t mostGrowth = 16;

  void step(char** in, std::size_t* inLeft, std::string& out) {
    std::array<char, sliceSize * mostGrowth> buffer;
    char* end = buffer.data();
    std::size_t room = buffer.size();
    // EINVAL means only that the input ends within a character.
    if (iconv(handle_, in, inLeft, &end, &room) == SIZE_MAX && errno != EINVAL) {
      throw StreamFailure::invalidBytes(operation_);
    }
    out.append(buffer.data(), end);
  }

  iconv_t handle_;
  Operation operation_;
};

Decoder::Decoder(Operation operation) : operation_(operation), isAsciiOnly_(localeIsAscii()) {
  if (localeNeedsConversion()) {
    converter_ = std::make_unique<Converter>(localeCharset(), utf8, operation);
  }
}

Decoder::~Decoder() = default;

void Decoder::decode(std::string_view bytes, std::string& text) {
  const std::size_t start = text.size();
  if (converter_) {
    cutOff_ += bytes;
    cutOff_.erase(0, cutOff_.size() - converter_->convert(cutOff_, text));
  } else {
    require(!isAsciiOnly_ || isAscii(bytes));
    text.append(cutOff_).append(bytes);
    const std::size_t end = text.size() - cutOffLength(std::string_view(text).substr(start));
    cutOff_.assign(text, end);
    text.resize(end);
  }
  // The C library is not strict enough for its output to go unchecked either.
  require(isValidUtf8(std::string_view(text).substr(start)));
}

void Decoder::finish(std::string& text) {
  require(cutOff_.empty());
  if (converter_) converter_->finish(text);
}

void Decoder::require(bool isValid) const {
  if (!isValid) throw StreamFailure::invalidBytes(operation_);
}

std::string encode(std::string_view text, Operation operation) {
  if (!localeNeedsConversion()) return std::string(text);
  Converter converter(utf8, localeCharset(), operation);
  std::string bytes;
  converter.convert(text, bytes);
  converter.finish(bytes);
  return bytes;
}

}  // namespace corvane
