#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The one word of a generated text that occurs only once, near its end, so
// that a search for it runs through nearly the whole file. No other word
// of the text holds a q, so it is unique also when case is ignored.
inline constexpr const char* kRareWord = "Quetzalcoatl";
// A second word that occurs only once, a little before the first, with
// letters beyond A to Z: a search that folds only A to Z misses it when
// typed in another case.
inline constexpr const char* kRareAccentedWord = "Ærøskøbing";

enum class TextShape {
  Lines,    // lines of 60 bytes on average
  OneLine,  // the same words as one line, ended by the file's only break
};

// Writes a text of exactly `size` bytes of realistic lines to path: log
// lines with time stamps, prose-like sentences of common words with
// capitals, numbers and commas, lines that start with a tab, and empty
// lines; 60 bytes a line on average. The rare word stands in the line that
// covers 99% of the size, the accented one in the line that covers 98%.
// Returns false when the file cannot be written.
bool GenerateText(const std::string& path, uint64_t size, TextShape shape = TextShape::Lines);

// The text of `size` bytes at path, generated unless a file of that size is
// there: under another name first, then put in place whole, so that a run
// of another benchmark beside this one never reads half of it. False when
// it cannot be made.
bool TextOfSize(const std::string& path, uint64_t size, TextShape shape = TextShape::Lines);

}  // namespace bench
