#pragma once

#include <string>
#include <string_view>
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

// Whether the file `name` of `directory` belongs to a file mask. Programs
// carry no extension here, so a mask whose extension is ".EXE" stands for
// the programs: it matches a regular file this user may run whose name
// fits the mask with or without that extension. Every other mask matches
// by MatchesMask alone.
bool FileMatchesMask(const std::string& directory, std::string_view name, std::string_view mask);

// Sorts names whatever the case of their letters; names that differ only
// in case keep a fixed order.
void SortByName(std::vector<std::string>& names);

}  // namespace os
