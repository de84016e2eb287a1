// corvane CORPUS linear|parallel: prints the most frequent completions of one search term.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "Corpus.h"
#include "Failure.h"
#include "Lib.h"
#include "Process.h"
#include "StandardStreams.h"
#include "Trie.h"
#include "WordReader.h"

namespace corvane {
namespace {

constexpr std::size_t resultLimit = 10;
constexpr std::int64_t parallelDepth = 4;

std::string usageMessage(std::string_view programName) {
  return "Usage: " + std::string(programName) + " <corpus-path> <running-method linear|parallel>";
}

WordCountList rank(WordCountList completions) {
  std::ranges::stable_sort(completions, [](const WordCount& a, const WordCount& b) {
    return std::is_lt(topNWords(a, b));
  });
  completions.resize(std::min(completions.size(), resultLimit));
  return completions;
}

// All lines are made before any is written, so that running out of memory leaves none behind.
void printResults(const WordCountList& ranked) {
  std::string lines;
  for (const WordCount& pair : ranked) lines += showPair(pair) + '\n';
  writeOutput(lines);
}

void run(const CommandLine& commandLine) {
  const auto& [programName, arguments] = commandLine;
  if (arguments.size() != 2) throw UsageError(usageMessage(programName));
  Corpus corpus(arguments[0]);
  const std::string_view method = arguments[1];
  if (method != "linear" && method != "parallel") throw UsageError("Invalid Method");

  writeOutput("\"Please Enter Search Term below:\"\n");
  const std::string term = readInputLine();
  writeOutput("\n");

  WordReader reader([&](std::string& text) { return corpus.readInto(text); });
  const WordSource words = [&] { return reader.next(); };
  // Left for the end of the process to release, which is quicker than node by node.
  static const Trie& tree =
      *new Trie(populateTrie(method == "parallel" ? wordsToCountPar(words) : wordsToCounts(words)));
  printResults(rank(fanTriePar(searchTrie(term, tree), term, parallelDepth)));
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  return corvane::runProcess(argc, argv, corvane::run);
}
