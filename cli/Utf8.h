// Checks on bytes that claim to be UTF-8.

#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

bool isAscii(std::string_view bytes);

// Strictly so: no overlong form, surrogate, value above U+10FFFF or sequence that is cut off.
bool isValidUtf8(std::string_view bytes);

// How many bytes at the end belong to a sequence that needs more.
std::size_t cutOffLength(std::string_view bytes);

}  // namespace corvane
