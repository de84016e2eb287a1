// Reading and writing file descriptors, through short counts, signals and non-blocking mode.

#pragma once

#include <span>
#include <string_view>

#include "Failure.h"

namespace corvane {

// Waits for input and gives as much as has come, which is nothing only at the end of the input.
// An error is a StreamFailure of `operation`.
std::string_view readSome(int descriptor, std::span<char> buffer, Operation operation);

// Gives 0, or the number of the error that stopped it. Safe in a signal handler.
int writeAll(int descriptor, std::string_view bytes) noexcept;

}  // namespace corvane
