#include "os/mask.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "os/files.h"
#include "os/parallel.h"
#include "os/paths.h"
#include "os/utf8.h"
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

// Appends the name as FoldCase folds it, in UTF-8; plain ASCII names, the
// most common by far, are folded without the locale machinery.
void AppendFolded(std::string& out, std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    for (char c : name) out += c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    return;
  }
  for (char32_t c : FoldCase(name)) AppendUtf8(out, c);
}

// What a name is sorted by: its folded form (FoldCase in UTF-8, whose byte
// order is the order of its code points), the first sixteen bytes as two
// numbers, which settle most comparisons, the rest where its run keeps it.
struct NameKey {
  uint64_t head[2];
  const char* rest;
  uint32_t restLength, index;
};
constexpr size_t kHeadBytes = 16;

struct NameKeyLess {
  const std::vector<std::string_view>& names;
  bool operator()(const NameKey& a, const NameKey& b) const {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    // Names hold no NUL, so an equal head means neither key ended inside it
    // before the other.
    const std::string_view restA(a.rest, a.restLength), restB(b.rest, b.restLength);
    if (const int c = restA.compare(restB); c != 0) return c < 0;
    if (const int c = names[a.index].compare(names[b.index]); c != 0) return c < 0;
    return a.index < b.index;
  }
};

// Makes the keys of names [first, last) into `keys`, their folded forms
// into `folded`, and sorts the keys.
void SortRun(const std::vector<std::string_view>& names, size_t first, size_t last,
             std::string& folded, NameKey* keys) {
  size_t total = 0;
  for (size_t i = first; i < last; ++i) total += names[i].size();
  folded.reserve(total);
  std::vector<size_t> offsets;
  offsets.reserve(last - first + 1);
  for (size_t i = first; i < last; ++i) {
    offsets.push_back(folded.size());
    AppendFolded(folded, names[i]);
  }
  offsets.push_back(folded.size());
  // The buffer is complete, so pointers into it stay valid.
  for (size_t i = first; i < last; ++i) {
    const size_t begin = offsets[i - first], end = offsets[i - first + 1];
    NameKey& key = keys[i - first];
    key = {{0, 0}, nullptr, 0, uint32_t(i)};
    for (size_t b = 0; b < kHeadBytes; ++b)
      key.head[b / 8] = key.head[b / 8] << 8 |
                        (begin + b < end ? static_cast<unsigned char>(folded[begin + b]) : 0u);
    if (end - begin > kHeadBytes) {
      key.rest = folded.data() + begin + kHeadBytes;
      key.restLength = uint32_t(end - begin - kHeadBytes);
    }
  }
  std::sort(keys, keys + (last - first), NameKeyLess{names});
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

bool NameStartsWith(std::string_view name, std::u32string_view foldedStart) {
  size_t pos = 0;
  for (size_t i = 0; i < foldedStart.size(); ++i, ++pos) {
    if (pos >= name.size()) return false;
    const unsigned char c = static_cast<unsigned char>(name[pos]);
    if (c >= 0x80) {
      // The rest through the locale; a character takes at most four bytes,
      // so the start of the name that is folded holds every one compared.
      const size_t left = foldedStart.size() - i;
      return FoldCase(name.substr(pos, 4 * left)).starts_with(foldedStart.substr(i));
    }
    if (char32_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != foldedStart[i]) return false;
  }
  return true;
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

std::vector<uint32_t> NameOrder(const std::vector<std::string_view>& names) {
  // A few threads fold and sort a run of the names each; the runs are then
  // merged pairwise, side by side too. Small lists are one run.
  constexpr size_t kNamesPerRun = 25000;
  const size_t runs = std::clamp<size_t>(names.size() / kNamesPerRun, 1, WorkerThreads());
  std::vector<std::string> folded(runs);  // what the keys of each run point into
  std::vector<NameKey> keys(names.size()), merged(names.size());
  std::vector<size_t> bounds;
  for (size_t r = 0; r <= runs; ++r) bounds.push_back(names.size() * r / runs);
  InParallel(runs, [&](size_t r) {
    SortRun(names, bounds[r], bounds[r + 1], folded[r], keys.data() + bounds[r]);
  });
  for (size_t width = 1; width < runs; width *= 2) {
    const size_t pairs = (runs + 2 * width - 1) / (2 * width);
    InParallel(pairs, [&](size_t p) {
      const size_t first = bounds[2 * width * p];
      const size_t middle = bounds[std::min(runs, 2 * width * p + width)];
      const size_t last = bounds[std::min(runs, 2 * width * (p + 1))];
      std::merge(keys.begin() + first, keys.begin() + middle, keys.begin() + middle,
                 keys.begin() + last, merged.begin() + first, NameKeyLess{names});
    });
    keys.swap(merged);
  }
  std::vector<uint32_t> order;
  order.reserve(keys.size());
  for (const NameKey& k : keys) order.push_back(k.index);
  return order;
}

}  // namespace os
