#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

// What a text is compared by when it is searched for: its characters
// canonically decomposed (NFD), and when case is ignored also fully case
// folded, so that texts that show alike compare alike: "é" precomposed and
// "e" with a combining accent, "ß" and "ss". A byte that is no UTF-8 stands
// for itself as kStrayKeyBase + the byte, beyond every character.
inline constexpr char32_t kStrayKeyBase = 0x110000;
constexpr bool IsStrayKey(char32_t ch) {
  return ch >= kStrayKeyBase;
}

// The key of a combining sequence (a character and the marks after it).
std::u32string SearchKey(std::u32string_view sequence, bool ignoreCase);
// Whether a character joins the one before it in a combining sequence.
bool IsCombiningMark(char32_t ch);

// A character and its key.
using KeyedCharacter = std::pair<char32_t, std::u32string>;

// The characters whose key starts with `first` and is not just `first`
// itself, and whether `first` stands after the start of some character's
// key (the second "s" of "ß" folded), where a text may hold it inside
// another character. The table is made once for each way of comparing.
const std::vector<KeyedCharacter>& CharactersKeyedFrom(char32_t first, bool ignoreCase);
bool MayStandInsideACharacter(char32_t ch, bool ignoreCase);

// The key of a byte of a text read as the PC character set: below 80h the
// byte itself, as in UTF-8; from 80h on the key of its PC character ("é"
// for 82h, "ss" for E1h when case is ignored).
const std::u32string& PcByteKey(unsigned char byte, bool ignoreCase);

}  // namespace text
