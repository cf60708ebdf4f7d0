/*
 * Turns characters into the form searches compare, by passing them through ICU as UTF-16 and back.
 * From the same conversion it derives lookup tables, each made on first use and kept: the
 * characters whose key begins with a given one, those that occur later in a key, and the keys of
 * the 256 PC bytes.
 */
#include "text/search_key.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "os/glyphs.h"

namespace text {
namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;

// ICU owns the instance, so it is not to be freed.
const UNormalizer2* Nfd() {
  static const UNormalizer2* nfd = [] {
    UErrorCode error = U_ZERO_ERROR;
    return unorm2_getNFDInstance(&error);
  }();
  return nfd;
}

// Characters above FFFFh become two units: U+1F600 gives D83Dh DE00h. Stray keys lie beyond
// UTF-16's range and must not come here.
std::u16string ToUtf16(std::u32string_view text) {
  std::u16string out;
  for (const char32_t ch : text) {
    if (ch < 0x10000) {
      out += char16_t(ch);
    } else {
      out += char16_t(U16_LEAD(ch));
      out += char16_t(U16_TRAIL(ch));
    }
  }
  return out;
}

std::u32string ToUtf32(std::u16string_view text) {
  std::u32string out;
  for (int32_t i = 0; i < int32_t(text.size());) {
    UChar32 ch;
    U16_NEXT(text.data(), i, int32_t(text.size()), ch);
    out += char32_t(ch);
  }
  return out;
}

// Runs one of ICU's string conversions, with room made when it asks for
// more; the text as it was should one fail.
template <typename Convert>
std::u16string Converted(const std::u16string& text, Convert convert) {
  // A first guess at the room needed. On overflow ICU reports the full length, so the second call
  // fits; `convert` must therefore be repeatable.
  std::u16string out(text.size() * 3 + 4, u'\0');
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = convert(out.data(), int32_t(out.size()), &error);
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(size_t(length), u'\0');
    error = U_ZERO_ERROR;
    length = convert(out.data(), int32_t(out.size()), &error);
  }
  // ICU's warnings do not count as failures, such as the one for a result that fills the buffer
  // with no room for a terminator.
  if (U_FAILURE(error)) return text;
  out.resize(size_t(length));
  return out;
}

std::u16string Decomposed(const std::u16string& text) {
  return Converted(text, [&](UChar* out, int32_t room, UErrorCode* error) {
    return unorm2_normalize(Nfd(), text.data(), int32_t(text.size()), out, room, error);
  });
}

std::u16string Folded(const std::u16string& text) {
  return Converted(text, [&](UChar* out, int32_t room, UErrorCode* error) {
    return u_strFoldCase(out, room, text.data(), int32_t(text.size()), U_FOLD_CASE_DEFAULT, error);
  });
}

struct KeyTable {
  std::unordered_map<char32_t, std::vector<KeyedCharacter>> byFirst;
  std::unordered_set<char32_t> inside;
};

// Every character whose key is not itself: those that decompose, and when
// case is ignored those that fold.
KeyTable MakeTable(bool ignoreCase) {
  KeyTable table;
  for (char32_t ch = 0; ch <= kLastCharacter; ++ch) {
    if (U_IS_SURROGATE(ch)) continue;
    UChar decomposition[8];
    UErrorCode error = U_ZERO_ERROR;
    // Only the sign of the result matters: it is negative for a character without a decomposition.
    // These two cheap tests spare most characters the full conversion below.
    const bool decomposes = unorm2_getDecomposition(Nfd(), UChar32(ch), decomposition,
                                                    int32_t(std::size(decomposition)), &error) >= 0;
    const bool folds =
        ignoreCase && u_hasBinaryProperty(UChar32(ch), UCHAR_CHANGES_WHEN_CASEFOLDED);
    if (!decomposes && !folds) continue;
    std::u32string key = SearchKey(std::u32string_view(&ch, 1), ignoreCase);
    if (key.size() == 1 && key[0] == ch) continue;
    // "é" has the key "e" and U+0301: it is listed under "e", and U+0301 goes into `inside`.
    for (size_t i = 1; i < key.size(); ++i) table.inside.insert(key[i]);
    // Copied before the key is moved from in the next line.
    const char32_t first = key[0];
    table.byFirst[first].emplace_back(ch, std::move(key));
  }
  return table;
}

// One static for each mode, so a search that heeds case does not pay for the folding table.
const KeyTable& TableFor(bool ignoreCase) {
  if (ignoreCase) {
    static const KeyTable folded = MakeTable(true);
    return folded;
  }
  static const KeyTable plain = MakeTable(false);
  return plain;
}

using PcKeys = std::array<std::u32string, 256>;

PcKeys MakePcKeys(bool ignoreCase) {
  PcKeys keys;
  for (int byte = 0; byte < 256; ++byte) {
    // Bytes below 80h bypass FromPcCharacter, which would turn control bytes into the signs drawn
    // for them.
    const char32_t ch = byte < 0x80 ? char32_t(byte) : os::FromPcCharacter(uint8_t(byte));
    keys[size_t(byte)] = SearchKey({&ch, 1}, ignoreCase);
  }
  return keys;
}

}  // namespace

const std::u32string& PcByteKey(unsigned char byte, bool ignoreCase) {
  static const PcKeys folded = MakePcKeys(true), plain = MakePcKeys(false);
  return (ignoreCase ? folded : plain)[byte];
}

std::u32string SearchKey(std::u32string_view sequence, bool ignoreCase) {
  // Folding may undo the decomposition's order of marks ("ͅ" folds to "ι"),
  // so the folded text is decomposed once more.
  std::u16string text = Decomposed(ToUtf16(sequence));
  // "É" is first split into "E" and U+0301, then folded to "e" and U+0301, the same key as that of
  // "é".
  if (ignoreCase) text = Decomposed(Folded(text));
  return ToUtf32(text);
}

bool IsCombiningMark(char32_t ch) {
  // The stray test comes first, as ICU's properties are defined only for characters up to 10FFFFh.
  return !IsStrayKey(ch) && u_getCombiningClass(UChar32(ch)) != 0;
}

const std::vector<KeyedCharacter>& CharactersKeyedFrom(char32_t first, bool ignoreCase) {
  // Static, so that the reference returned for an unknown character stays valid, as those into the
  // tables do.
  static const std::vector<KeyedCharacter> none;
  const KeyTable& table = TableFor(ignoreCase);
  const auto it = table.byFirst.find(first);
  return it == table.byFirst.end() ? none : it->second;
}

bool MayStandInsideACharacter(char32_t ch, bool ignoreCase) {
  return TableFor(ignoreCase).inside.count(ch) != 0;
}

}  // namespace text
