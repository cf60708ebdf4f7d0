#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/keys.h"

namespace toolkit {

// How long a pause between two typed characters may be for the second to
// go on the text of the first.
inline constexpr int64_t kTypeAheadPauseMs = 1000;

// Finding an entry of a list by typing the start of its name: characters
// typed in quick succession make up a text, and each one leads to the next
// entry whose name starts with the text, whatever the case of the letters
// (as masks match). A pause, or any other key in between (one that moves
// the highlight, or goes to another part of a dialog), starts a new text.
class TypeAhead {
 public:
  using NameOf = std::function<std::string_view(size_t)>;

  // Whether a character typed at `key` goes on the text typed so far.
  bool goesOn(const terminal::KeyStamp& key) const {
    return !text_.empty() && key.number == last_.number + 1 &&
           key.ms - last_.ms <= kTypeAheadPauseMs;
  }
  // The entry a character typed at `key` leads to, out of `count` entries
  // with `focused` highlighted: a text that goes on may stay on the focused
  // entry, a new one looks from the entry after it; the search goes round
  // to the first entry. None when no name starts with the text; the
  // character is then not taken into it.
  std::optional<size_t> type(char32_t ch, const terminal::KeyStamp& key, size_t focused,
                             size_t count, const NameOf& nameOf);

 private:
  std::string text_;  // UTF-8
  terminal::KeyStamp last_;
};

}  // namespace toolkit
