#include "os/mask.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "os/files.h"
#include "os/paths.h"
#include "os/utf8_locale.h"

namespace os {
namespace {

// Stray bytes become private code points of their own, so that they match
// only themselves and never a real character.
constexpr char32_t kStrayByteBase = 0x10FF00;

bool Matches(std::u32string_view name, std::u32string_view mask) {
  // Iterative wildcard match with one backtrack point: linear in practice
  // and never exponential.
  size_t n = 0, m = 0, starMask = std::u32string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
      ++n, ++m;
    } else if (m < mask.size() && mask[m] == U'*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::u32string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == U'*') ++m;
  return m == mask.size();
}

// The mask without a final ".EXE" (any case); false when it has none.
bool StripExeExtension(std::string_view mask, std::string_view& stem) {
  constexpr std::string_view kExe = ".exe";
  if (mask.size() < kExe.size()) return false;
  const std::string_view tail = mask.substr(mask.size() - kExe.size());
  for (size_t i = 0; i < kExe.size(); ++i)
    if (char(std::tolower(static_cast<unsigned char>(tail[i]))) != kExe[i]) return false;
  stem = mask.substr(0, mask.size() - kExe.size());
  return true;
}

}  // namespace

std::u32string FoldCase(std::string_view name) {
  const locale_t saved = uselocale(Utf8Locale());
  std::u32string folded;
  folded.reserve(name.size());
  mbstate_t state{};
  for (size_t pos = 0; pos < name.size();) {
    wchar_t wc = 0;
    const size_t used = mbrtowc(&wc, name.data() + pos, name.size() - pos, &state);
    if (used == size_t(-1) || used == size_t(-2) || used == 0) {
      folded += char32_t(kStrayByteBase + static_cast<unsigned char>(name[pos]));
      state = mbstate_t{};
      ++pos;
      continue;
    }
    folded += char32_t(towlower(wint_t(wc)));
    pos += used;
  }
  uselocale(saved);
  return folded;
}

bool HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  const std::u32string n = FoldCase(name), m = FoldCase(mask);
  if (Matches(n, m)) return true;
  // "NAME.*" also takes NAME itself, as a DOS directory search did.
  if (m.size() >= 2 && m.ends_with(U".*") && n.find(U'.') == std::u32string::npos)
    return Matches(n, std::u32string_view(m).substr(0, m.size() - 2));
  return false;
}

bool FileMatchesMask(const std::string& directory, std::string_view name, std::string_view mask) {
  std::string_view stem;
  if (!StripExeExtension(mask, stem)) return MatchesMask(name, mask);
  return (MatchesMask(name, stem) || MatchesMask(name, mask)) &&
         os::IsExecutableFile(JoinPath(directory, name));
}

void SortByName(std::vector<std::string>& names) {
  std::vector<std::pair<std::u32string, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& name : names) keyed.emplace_back(FoldCase(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& k : keyed) names.push_back(std::move(k.second));
}

}  // namespace os
