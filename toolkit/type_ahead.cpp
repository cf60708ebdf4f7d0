/*
 * Searches the names in a ring for one that starts with the typed text, and keeps a character only
 * when it leads to an entry.
 */
#include "toolkit/type_ahead.h"

#include "os/mask.h"
#include "screen/text_columns.h"

namespace toolkit {

std::optional<size_t> TypeAhead::type(char32_t ch, const terminal::KeyStamp& key, size_t focused,
                                      size_t count, const NameOf& nameOf) {
  // Must be asked before last_ is overwritten, since it compares the two stamps.
  const bool goingOn = goesOn(key);
  last_ = key;
  std::string text = goingOn ? text_ : std::string();
  os::AppendUtf8(text, ch);
  if (!goingOn) text_.clear();
  const std::u32string start = os::FoldCase(text);
  const size_t from = goingOn ? focused : focused + 1;
  for (size_t step = 0; step < count; ++step) {
    const size_t i = (from + step) % count;
    if (os::NameStartsWith(nameOf(i), start)) {
      text_ = std::move(text);
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace toolkit
