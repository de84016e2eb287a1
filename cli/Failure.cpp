/*
 * Builds the whole report text when a StreamFailure is constructed, so a catcher needs only
 * `what()`. The factories pick the kind and description, and the private constructor passes both
 * to `describe`.
 */
#include "Failure.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace corvane {
namespace {

// Different errors may share a kind, so `systemError` adds the `strerror` text to tell them apart.
// EMFILE, for one, falls through to "I/O error".
std::string_view kindOf(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return "does not exist";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOTDIR:
      return "inappropriate type";
    case ENAMETOOLONG:
    case ELOOP:
      return "invalid argument";
    default:
      return "I/O error";
  }
}

// Copies the views into one string, so the names need not outlive the exception. An empty
// description drops the parentheses too, as for `endOfFile`.
std::string describe(Operation operation, std::string_view kind, std::string_view description) {
  std::string text(operation.stream);
  text.append(": ").append(operation.name).append(": ").append(kind);
  if (!description.empty()) text.append(" (").append(description).append(")");
  return text;
}

}  // namespace

StreamFailure::StreamFailure(Operation operation, std::string_view kind,
                             std::string_view description)
    : std::runtime_error(describe(operation, kind, description)) {}

StreamFailure StreamFailure::systemError(Operation operation, int errorNumber) {
  return {operation, kindOf(errorNumber), std::strerror(errorNumber)};
}

StreamFailure StreamFailure::isDirectory(Operation operation) {
  return {operation, "inappropriate type", "is a directory"};
}

StreamFailure StreamFailure::endOfFile(Operation operation) {
  return {operation, "end of file", ""};
}

StreamFailure StreamFailure::invalidBytes(Operation operation) {
  return {operation, "invalid argument", "invalid byte sequence"};
}

}  // namespace corvane
