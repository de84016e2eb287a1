/*
 * Spells out the call site while the exception is being built, so what is thrown keeps none of the
 * site's views.
 */
#include "support/FatalStop.h"

#include <string>

namespace corvane {
namespace {

std::string describe(const CallSite& site) {
  // CORVANE_PACKAGE_ID must expand to a string literal, because the compiler joins it to its
  // neighbours.
  return std::string(site.operation) + " at " + std::string(site.file) + ":" +
         std::to_string(site.line) + ":" + std::to_string(site.column) +
         ", package " CORVANE_PACKAGE_ID ", module " + std::string(site.moduleName);
}

}  // namespace

FatalStop::FatalStop(std::string_view message, const CallSite& site)
    : std::runtime_error(std::string(message) + "\nCall site:\n  " + describe(site)) {}

}  // namespace corvane
