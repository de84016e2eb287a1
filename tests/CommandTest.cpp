/*
 * Runs the corvane command in a shell and compares its output, its error report and its status
 * with an expected outcome. Most cases pair a shell command with an outcome made by `answers` or
 * `fails`, and `expect` checks them on small files. Tests that must act while the process runs
 * start it on channels, feed it and collect it with `finish`. The last test calls `runProcess` in
 * a child process instead.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <utility>

#include "Descriptor.h"
#include "Model.h"
#include "Process.h"
#include "Shell.h"
#include "StandardStreams.h"
#include "Trie.h"

namespace corvane {
namespace {

using namespace std::literals;

const std::string prompt = "\"Please Enter Search Term below:\"\n";
const std::string usage = " <corpus-path> <running-method linear|parallel>";
const std::string undecodable = ": invalid argument (invalid byte sequence)";

// The empty line after the prompt comes out once the term is read, so failures before that show
// the prompt alone.
Outcome answers(const std::string& lines) {
  return {prompt + "\n" + lines, "", 0};
}

Outcome fails(const std::string& report, const std::string& out = "") {
  return {out, report + "\n", 1};
}

Outcome failsToDecode(const std::string& path) {
  return fails("corvane: " + path + ": read" + undecodable, prompt + "\n");
}

std::string readText(int descriptor, std::size_t size) {
  std::string text;
  std::array<char, 4096> buffer;
  while (text.size() < size) text += readSome(descriptor, buffer, {"channel", "read"});
  return text;
}

// Returns once the process has read `text`, and so has certainly started.
void feed(const Channel& channel, std::string_view text) {
  // A text larger than the pipe holds blocks here until the process has read enough of it; the
  // loop then waits for the rest.
  ASSERT_EQ(writeAll(channel.writer, text), 0);
  for (int unread = 1; unread > 0; std::this_thread::sleep_for(1ms)) {
    ASSERT_EQ(ioctl(channel.reader, FIONREAD, &unread), 0);
  }
}

class Command : public testing::Test, protected Shell {
 protected:
  using Cases = std::vector<std::pair<std::string, Outcome>>;

  Command() {
    // Commas and capitals are part of a word, so the term `ap` finds "apple" twice and "apple,"
    // once, but not "Apple".
    writeFile("fruit", "apple ape apple apply\nApple apple, élan");
    writeFile("bad", "apple \xFF");
  }

  void expect(const Cases& cases) const {
    for (const auto& [command, outcome] : cases) EXPECT_EQ(run(command), outcome) << command;
  }

  // In these commands, $m is the method.
  void expectOfBothMethods(const Cases& cases) const {
    for (const auto& [command, outcome] : cases) {
      expect({{"m=linear; " + command, outcome}, {"m=parallel; " + command, outcome}});
    }
  }

  const Outcome apples = answers("2  apple\n1  ape\n1  apple,\n1  apply\n");
};

TEST_F(Command, CommandLineIsCheckedInOrder) {
  // The number of arguments is checked first, then the corpus is opened, and only then is the
  // method looked at, so `nope wrong` reports the file. Nothing is decoded yet, so `bad` with an
  // empty method is an invalid method. Reports name the program by what follows its last slash.
  expect({
      {"corvane", fails("Usage: corvane" + usage)},
      {"corvane --help", fails("Usage: corvane" + usage)},
      {"corvane nope linear --", fails("Usage: corvane" + usage)},
      {"exec -a some/where/other corvane", fails("Usage: other" + usage)},
      {"exec -a some/where/ corvane", fails("Usage: " + usage)},
      {"corvane fruit Linear", fails("Invalid Method")},
      {"corvane fruit 'parallel '", fails("Invalid Method")},
      {"corvane bad ''", fails("Invalid Method")},
      {"exec -a x/y corvane nope wrong",
       fails("y: nope: open: does not exist (No such file or directory)")},
  });
}

TEST_F(Command, CorpusThatCannotBeOpenedIsReportedByKind) {
  ASSERT_EQ(run("ln -s loop loop && touch secret && chmod 0 secret").status, 0);
  // These failures come before the prompt. The directory has no system message, because opening it
  // for reading succeeds.
  const std::pair<std::string, std::string> cases[] = {
      {"n\xFFpe", "does not exist (No such file or directory)"},
      {"secret", "permission denied (Permission denied)"},
      {".", "inappropriate type (is a directory)"},
      {"fruit/x", "inappropriate type (Not a directory)"},
      {"loop", "invalid argument (Too many levels of symbolic links)"},
      {std::string(9000, 'x'), "invalid argument (File name too long)"},
  };
  for (const auto& [path, kind] : cases) {
    expect({{"corvane " + path + " linear", fails("corvane: " + path + ": open: " + kind)}});
  }
}

TEST_F(Command, TermIsTheFirstLineAsItStands) {
  const std::string readLine = "corvane: <stdin>: read line";
  // Only the line feed ends the term: a carriage return stays and matches nothing, and bytes after
  // the line are not decoded. Text without a line feed is still a term, but empty input is an end
  // of file.
  expect({
      {"printf ap | corvane fruit linear", apples},
      {R"(printf 'ap\n\xFF' | corvane fruit linear)", apples},
      {R"(printf 'ap\r\n' | corvane fruit linear)", answers("")},
      {"echo apx | corvane fruit linear", answers("")},
      {"echo é | corvane fruit linear", answers("1  élan\n")},
      {R"(printf '\xC3\n\xA9' | corvane fruit linear)", fails(readLine + undecodable, prompt)},
      {"corvane bad linear", fails(readLine + ": end of file", prompt)},
      {"corvane fruit linear <&-", fails(readLine + ": I/O error (Bad file descriptor)", prompt)},
  });
}

TEST_F(Command, TenMostFrequentCompletionsArePrintedWithTiesInWordOrder) {
  writeFile("nul", "a\0b a\0 a\0b a"s);
  // An empty term completes every word. The letters arrive in descending order, so the ties cannot
  // owe their order to the input. The count of q is 1 + 2, and that of z is 1 + 1.
  expectOfBothMethods({
      {"echo ap | corvane fruit $m", apples},
      {"echo | corvane <(echo {z..a} q q z a.) $m",
       answers("3  q\n2  z\n1  a\n1  a.\n1  b\n1  c\n1  d\n1  e\n1  f\n1  g\n")},
      {R"(printf 'a\0' | corvane nul $m)", answers("2  a\0b\n1  a\0\n"s)},
      {"echo | corvane /dev/null $m", answers("")},
      {R"(echo | corvane <(printf ' \t\n') $m)", answers("")},
  });
}

TEST_F(Command, LongCorpusGivesTheModelsLinesOrFailsOnItsLastByte) {
  std::mt19937 random(5);
  Model model;
  std::string text;
  for (int words = 0; words < 1'100'000; ++words) {
    const std::string word = randomWord(random, 4);
    text += word + (words % 7 == 0 ? "\u3000\r\n" : " ");
    if (word.starts_with("a")) ++model[word];
  }
  std::multimap<Count, std::string, std::greater<>> ranked;
  // Equal counts keep their order of insertion, so ties stay in the order in which the model
  // yields its words.
  for (const auto& [word, count] : model) ranked.emplace(count, word);
  ranked.erase(std::next(ranked.begin(), 10), ranked.end());
  std::string lines;
  for (const auto& [count, word] : ranked) lines += std::to_string(count) + "  " + word + "\n";

  writeFile("long", text);
  // These are the first two bytes of a three-byte character, so the failure shows only at the very
  // end, and no answer may be out by then.
  writeFile("cut", text + "\xE2\x82");
  expectOfBothMethods({
      {"echo a | corvane <(cat long) $m", answers(lines)},
      {"echo a | corvane cut $m", failsToDecode("cut")},
      {"echo a | corvane bad $m", failsToDecode("bad")},
  });
}

TEST_F(Command, CorpusAndTermMayBeOneHugeWord) {
  const std::string word(1'000'000, 'x');
  writeFile("word", word);
  expectOfBothMethods({{"corvane word $m < word", answers("1  " + word + "\n")}});
}

TEST_F(Command, TextIsInTheCharacterSetOfTheLocale) {
  ASSERT_EQ(run("mkdir locales; for set in KOI8-R GBK CP1255 EUC-JISX0213; do "
                "localedef -i C -f $set locales/xx_XX.$set || exit; done")
                .status,
            0);
  const auto in = [](const std::string& charset, const std::string& corpus) {
    return "env LOCPATH=locales LC_CTYPE=xx_XX." + charset + " corvane " + corpus + " linear";
  };
  // In KOI8-R the bytes of ю, а and б ascend, unlike their code points; 0x9A is the no-break space.
  writeFile("koi8", "\xC0\x9A\xC1 \xC2");
  // A GBK letter may end in the byte of an ASCII one. These straddle every block border.
  std::string wide = "x";
  while (wide.size() < 100'000) wide += "\x81\x5C";
  // After the x, characters start at offsets 1, 3, 5 and so on, so a block of even size ends
  // inside one.
  writeFile("gbk", wide);
  writeFile("cut", "\x81");
  // A Hebrew letter is held back in case a vowel point follows.
  writeFile("hebrew", "\xE0\xE1");
  // Each of these characters is two letters, which the C library cannot hand over separately.
  std::string doubled;
  while (doubled.size() < 20'000) doubled += "\xA4\xF7";
  writeFile("doubled", doubled);
  // The GBK term quotes its second byte, a backslash, to keep it from the shell. An unknown LANG
  // leaves the C locale, where é cannot be decoded, but an unknown LC_TIME must not disturb the
  // character set.
  expect({
      {"echo | " + in("KOI8-R", "koi8"), answers("1  \xC1\n1  \xC2\n1  \xC0\n")},
      {"echo \xC2 | " + in("KOI8-R", "koi8"), answers("1  \xC2\n")},
      {"echo x\x81'\x5C' | " + in("GBK", "gbk"), answers("1  " + wide + "\n")},
      {"echo | " + in("GBK", "cut"), failsToDecode("cut")},
      {"echo | " + in("GBK", "bad"), failsToDecode("bad")},
      {"echo \xE0 | " + in("CP1255", "hebrew"), answers("1  \xE0\xE1\n")},
      {"echo | " + in("EUC-JISX0213", "doubled"), answers("1  " + doubled + "\n")},
      {"echo ap | LC_ALL=C corvane <(echo ape) linear", answers("1  ape\n")},
      {"echo ap | LC_ALL=C corvane fruit linear", failsToDecode("fruit")},
      {"echo ap | env LANG=no_SUCH.UTF-8 corvane fruit linear", failsToDecode("fruit")},
      {"echo ap | env LC_TIME=no_SUCH corvane fruit linear", apples},
  });
}

TEST_F(Command, FailedWriteIsReportedUnlessTheRunHadAlreadyFailed) {
  writeFile("word", std::string(100'000, 'x'));
  const std::string write = "corvane: <stdout>: write: I/O error ";
  // Writes to /dev/full fail for lack of space. If the corpus has failed already, only that is
  // reported, and the status tells of it even with standard error closed. The last case shows that
  // the prompt is written before the report.
  expect({
      {"echo | corvane fruit linear > /dev/full", fails(write + "(No space left on device)")},
      {"echo | corvane word linear > /dev/full", fails(write + "(No space left on device)")},
      {"echo | corvane fruit linear >&-", fails(write + "(Bad file descriptor)")},
      {"echo | corvane bad linear > /dev/full", fails("corvane: bad: read" + undecodable)},
      {"echo | corvane bad linear 2>&-", {prompt + "\n", "", 1}},
      {"echo | corvane bad linear 2>&1", {prompt + "\n" + failsToDecode("bad").err, "", 1}},
  });
}

TEST_F(Command, ReaderThatHasGoneEndsTheRunSilentlyButHidesNoFailure) {
  writeFile("word", std::string(100'000, 'x'));
  Channel output = Channel::pipe();
  // With no reader left, writes to the pipe fail. The -1 replaces a number that a later open may
  // use again.
  close(std::exchange(output.reader, -1));
  const auto runOn = [&](const std::string& corpus) {
    return finish(start("echo | corvane " + corpus + " linear", {{STDOUT_FILENO, output.writer}}));
  };
  EXPECT_EQ(runOn("fruit"), (Outcome{"", "", 0}));
  EXPECT_EQ(runOn("word"), (Outcome{"", "", 0}));
  EXPECT_EQ(runOn("bad"), fails("corvane: bad: read" + undecodable));
}

TEST_F(Command, SlowNonBlockingStreamsLoseNothingAndThePromptIsHeldBack) {
  const std::string word = "é" + std::string(200'000, 'x');
  writeFile("word", word);
  const Channel input = Channel::pipe();
  const Channel output = Channel::pipe();
  // The flag belongs to the open pipe end, which the started process shares, so its own reads do
  // not block.
  fcntl(input.reader, F_SETFL, O_NONBLOCK);
  fcntl(output.writer, F_SETFL, O_NONBLOCK);
  const pid_t process =
      start("corvane word linear", {{STDIN_FILENO, input.reader}, {STDOUT_FILENO, output.writer}});

  feed(input, "\xC3");
  int written = -1;
  ioctl(output.reader, FIONREAD, &written);
  EXPECT_EQ(written, 0);
  feed(input, "\xA9\n");
  const std::string expected = answers("1  " + word + "\n").out;
  // The 200,000 letters exceed the usual 64 KiB of a pipe, so they must be read before `finish`,
  // or the process would wait for room and never end.
  EXPECT_TRUE(readText(output.reader, expected.size()) == expected);
  EXPECT_EQ(finish(process), (Outcome{"", "", 0}));
}

TEST_F(Command, PromptAppearsAtOnceOnATerminal) {
  const Channel screen = Channel::terminal();
  const pid_t process = start("corvane fruit linear",
                              {{STDIN_FILENO, screen.writer}, {STDOUT_FILENO, screen.writer}});
  // The terminal turns the line feed into two characters, so the 34 of the prompt become 35.
  EXPECT_EQ(readText(screen.reader, 35), "\"Please Enter Search Term below:\"\r\n");
  writeAll(screen.reader, "A\n");
  EXPECT_EQ(readText(screen.reader, 15), "A\r\n\r\n1  Apple\r\n");
  EXPECT_EQ(finish(process), (Outcome{"", "", 0}));
}

TEST_F(Command, InterruptWritesOutWhatIsBufferedAndEndsTheProcessByTheSignal) {
  const auto interrupt = [&](const std::string& command, const std::string& text) {
    const Channel input = Channel::pipe();
    // With `exec` the process is the command itself, with no shell in between, so the signal
    // reaches it.
    const pid_t process = start("exec " + command, {{STDIN_FILENO, input.reader}});
    feed(input, text);
    kill(process, SIGINT);
    return finish(process);
  };
  // The term lacks its line feed, so the process is still waiting for input and has the prompt in
  // its buffer.
  EXPECT_EQ(interrupt("corvane fruit linear", "ap"), (Outcome{prompt, "", -SIGINT}));

  std::string words;
  while (words.size() < 1'500'000) words += "a ";
  for (const std::string method : {"linear", "parallel"}) {
    // Redirections apply from left to right, so descriptor 3 takes the pipe before the here-string
    // replaces standard input. The pipe's writer stays open, so the signal comes before the corpus
    // has ended.
    EXPECT_EQ(interrupt("corvane /dev/fd/3 " + method + " 3<&0 <<< a", words),
              (Outcome{prompt + "\n", "", -SIGINT}));
  }
}

TEST_F(Command, RunningOutOfMemoryAtAnyStageIsReported) {
  if (isSanitized) GTEST_SKIP() << "The sanitizers do not work under a limit on memory";
  ASSERT_EQ(run("seq 1000000 > numbers").status, 0);
  const Outcome complete = run("echo 1 | corvane numbers linear");
  ASSERT_EQ(complete.status, 0);
  for (const std::string method : {"linear", "parallel"}) {
    int failures = 0;
    // The limits grow by about a quarter, 16, 20, 25 and so on up to 340, so that memory runs out
    // at different stages.
    for (int mebibytes = 16; mebibytes < 400; mebibytes += mebibytes / 4) {
      const Outcome outcome = run("ulimit -v " + std::to_string(mebibytes * 1024) +
                                  "; echo 1 | corvane numbers " + method);
      if (outcome == complete) continue;
      ++failures;
      // With many processors, the pool alone may be too much, and that comes before the prompt.
      const std::string out = (prompt + "\n").substr(0, outcome.out.size());
      EXPECT_EQ(outcome, fails("corvane: out of memory", out)) << mebibytes << " MiB";
    }
    EXPECT_GT(failures, 0);
  }
}

TEST_F(Command, LinearCountNeedsNoMoreMemoryForALongerCorpus) {
  if (isSanitized) GTEST_SKIP() << "The sanitizers do not work under a limit on memory";
  // Each line has 38 bytes, which makes 190 million under a limit of 64 MiB. The long word has 35,
  // more than the 15 a Word holds in itself, so heap memory kept for each occurrence would exceed
  // the limit.
  expect(
      {{"ulimit -s 256 -v 65536; echo a | "
        "corvane <(yes 'a-word-too-long-to-be-held-in-place b' | head -n 5000000) linear",
        answers("5000000  a-word-too-long-to-be-held-in-place\n")}});
}

TEST(CommandDeathTest, FatalStopFollowsTheOutputAndNamesItsCallSite) {
  const char* const argv[] = {"some/where/corvane", nullptr};
  const auto run = [](const CommandLine&) {
    // EXPECT_EXIT matches standard error alone, so the output is sent there too, and the pattern
    // can show that it comes first.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    writeOutput("buffered\n");
    (void)searchTrie("", Trie(EmptyNode{}));
  };
  EXPECT_EXIT(std::exit(runProcess(1, argv, run)), testing::ExitedWithCode(1),
              "^buffered\ncorvane: Bad Trie\nCall site:\n"
              "  error at src/Trie:32:28, package corvane-[0-9.]+-[0-9a-f]{12}, module Trie\n$");
}

}  // namespace
}  // namespace corvane
