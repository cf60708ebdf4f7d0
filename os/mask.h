#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace os {

// File masks as DOS knew them: '*' stands for any run of characters, '?' for
// exactly one, and letters match whatever their case, so "*.ZFG" finds both
// zip.zfg and ZIP.ZFG. A mask ending in ".*" also matches names without
// that dot ("*.*" matches every name, "README.*" matches README). Names are
// UTF-8; one character is one code point, and a byte that is not valid
// UTF-8 matches only itself.
bool MatchesMask(std::string_view name, std::string_view mask);

// True when the text holds a wildcard character.
bool HasWildcards(std::string_view text);

// The name with every letter in one case, for comparing names whatever
// their case (mask matching, the order of listed names).
std::u32string FoldCase(std::string_view name);

// Whether a name starts with a text whatever the case of their letters;
// the text is given as FoldCase folds it.
bool NameStartsWith(std::string_view name, std::u32string_view foldedStart);

// Whether the file `name` of `directory` belongs to a file mask. Programs
// carry no extension here, so a mask whose extension is ".EXE" stands for
// the programs: it matches a regular file this user may run whose name
// fits the mask with or without that extension. Every other mask matches
// by MatchesMask alone.
bool FileMatchesMask(const std::string& directory, std::string_view name, std::string_view mask);

// The order of names whatever the case of their letters (by FoldCase;
// names that differ only in case by their bytes): the indexes of `names`,
// first name first.
std::vector<uint32_t> NameOrder(const std::vector<std::string_view>& names);

// Puts items in the order of their names, which `nameOf` gives.
template <class T, class NameOf>
void SortByName(std::vector<T>& items, NameOf nameOf) {
  std::vector<std::string_view> names;
  names.reserve(items.size());
  for (const T& item : items) names.push_back(nameOf(item));
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (uint32_t i : NameOrder(names)) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

inline void SortByName(std::vector<std::string>& names) {
  SortByName(names, [](const std::string& name) { return std::string_view(name); });
}

}  // namespace os
