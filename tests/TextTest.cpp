/*
 * Checks the UTF-8 validator and the splitting of text into words against slower definitions
 * written out here. Validity is compared with decoding and encoding again; words are compared with
 * a list built alongside the text. The text goes to the reader piece by piece through a callback,
 * which makes the places of the cuts part of the test.
 */
#include <gtest/gtest.h>

#include <set>

#include "Model.h"
#include "Utf8.h"
#include "WordReader.h"
#include "support/Letter.h"

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

bool isScalarValue(Letter letter) {
  return letter < 0xD800 || (letter > 0xDFFF && letter <= 0x10FFFF);
}

// Bytes are valid if they are what encoding some letters gives.
bool isValidByDefinition(std::string_view bytes) {
  // The zeros keep a sequence cut off at the end from being read past the buffer. If it swallows
  // some of them, the encoded text no longer equals the input.
  const std::string padded = std::string(bytes) + std::string(8, '\0');
  std::string encoded;
  for (std::string_view rest = padded; rest.size() > 8;) {
    const Letter letter = takeLetter(rest);
    if (!isScalarValue(letter)) return false;
    appendLetter(encoded, letter);
  }
  return encoded == bytes;
}

Texts wordsOf(const Texts& pieces) {
  WordReader reader([&, next = pieces.begin()](std::string& text) mutable {
    // Reads a piece before asking whether there are more, so the list must hold at least one.
    text += *next;
    return ++next != pieces.end();
  });
  Texts words;
  for (auto run = reader.next(); !run.empty(); run = reader.next()) {
    for (const Word& word : run) {
      words.emplace_back(word.text());
      EXPECT_TRUE(word == Word(words.back()));
    }
  }
  return words;
}

TEST(Text, OnlyStrictUtf8IsValid) {
  // The bytes on both sides of every border in the rules.
  const std::string_view borders =
      "\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE1\xED\xEF\xF0\xF1\xF4\xF5\xFF";
  Texts samples = {""};
  for (std::size_t shorter = 0; samples[shorter].size() < 4; ++shorter) {
    for (const char byte : borders) samples.push_back(samples[shorter] + byte);
  }
  const std::string margin(40, 'a');
  for (const std::string& bytes : samples) {
    const bool expected = isValidByDefinition(bytes);
    ASSERT_EQ(isValidUtf8(bytes), expected) << testing::PrintToString(bytes);
    ASSERT_EQ(isValidUtf8(margin + bytes + margin), expected) << testing::PrintToString(bytes);
  }
}

TEST(Text, ExactlyTheWhiteSpaceOfAllLettersSeparatesWords) {
  const std::set<Letter> whiteSpace = {
      0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002,
      0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};
  std::string text;
  Texts expected = {""};
  for (Letter letter = 0; letter <= 0x10FFFF; ++letter) {
    if (!isScalarValue(letter)) continue;
    appendLetter(text, letter);
    if (whiteSpace.contains(letter)) {
      expected.emplace_back();
    } else {
      appendLetter(expected.back(), letter);
    }
    // The x keeps neighbouring separators such as 0x09 and 0x0A from leaving an empty word between
    // them, which the reader would not give.
    text += 'x';
    expected.back() += 'x';
  }
  EXPECT_TRUE(wordsOf({text}) == expected);
}

TEST(Text, WordsAreIntactWhereverTheTextIsCutIntoPieces) {
  std::mt19937 random(6);
  for (int round = 0; round < 300; ++round) {
    Texts pieces = {""};
    // A cut falls only between whole letters, and several in a row leave empty pieces.
    const auto add = [&](const std::string& letters) {
      pieces.back() += letters;
      while (random() % (2 + round % 40) == 0) pieces.emplace_back();
    };
    Texts expected(random() % 60);
    for (std::string& word : expected) {
      while (random() % 2 == 0) add(random() % 2 == 0 ? "\n" : "\u2003");
      if (&word != &expected.front()) add(" ");
      // Runs at least once, so no expected word is empty.
      do {
        const std::string letters = randomWord(random, 4);
        word += letters;
        add(letters);
      } while (random() % 3 != 0);
    }
    if (round % 2 == 0) add("\t");
    ASSERT_EQ(wordsOf(pieces), expected);
  }
}

}  // namespace
}  // namespace corvane
