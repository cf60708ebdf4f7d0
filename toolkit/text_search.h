#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "os/file_map.h"

namespace toolkit {

// How to look for a text: U ignores case (of the letters A to Z), B goes
// backwards, G searches the whole file, from its start (or from its end
// when going backwards) rather than from the current position.
struct SearchOptions {
  bool ignoreCase = false;
  bool backwards = false;
  bool global = false;
};

// The options named by letters in either case and any order; other
// characters are ignored.
SearchOptions ParseSearchOptions(std::string_view letters);

// A text to look for, prepared once: two of its bytes, chosen among the
// rarest in ordinary text, make a filter that skips most of the file 32
// bytes at a time; only where both match is the whole text compared.
class TextPattern {
 public:
  TextPattern(std::string_view text, bool ignoreCase);

  const std::string& text() const { return text_; }
  bool ignoreCase() const { return ignoreCase_; }

  // The first start in [from, to) of a whole occurrence that lies inside
  // `bytes`; kNotFound when there is none.
  static constexpr uint64_t kNotFound = ~uint64_t(0);
  uint64_t findFirst(std::string_view bytes, uint64_t from, uint64_t to) const;
  // The same for the last start in [from, to).
  uint64_t findLast(std::string_view bytes, uint64_t from, uint64_t to) const;

 private:
  bool matchesAt(const char* p) const;

  std::string text_;
  bool ignoreCase_;
  // The filter: text_[first] and text_[second], each compared after OR-ing
  // the byte with its mask (20h folds the case of a letter, 0 compares
  // exactly).
  size_t first_ = 0, second_ = 0;
  unsigned char firstByte_ = 0, secondByte_ = 0, firstMask_ = 0, secondMask_ = 0;
};

// Searches a mapped file on a few threads, keeping little of it resident.
// Forward: the first occurrence starting at or after `from`; backwards: the
// last one starting before `from`. An empty text is never found.
std::optional<uint64_t> FindInFile(const os::FileMap& file, const TextPattern& pattern,
                                   bool backwards, uint64_t from);

}  // namespace toolkit
