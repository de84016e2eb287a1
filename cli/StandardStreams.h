// Standard input, output and error, for the main thread only.
//
// Text is UTF-8 on this side and in the locale's character set on the other. Output leaves line by
// line on a terminal and in blocks otherwise. A write that fails throws ReaderGone or
// StreamFailure.

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace corvane {

// The first line, without its line feed. Whatever follows it is neither awaited nor decoded.
std::string readInputLine();

void writeOutput(std::string_view text);
void flushOutput();

// Flushes for a run that is ending for some other reason, which a failed write must not hide.
// Safe in a signal handler.
void salvageOutput() noexcept;

// Writes the pieces and a line feed byte for byte, since they quote the command line.
void writeErrorLine(std::initializer_list<std::string_view> pieces) noexcept;

}  // namespace corvane
