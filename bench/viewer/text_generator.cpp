/*
 * Builds large texts that look random but repeat exactly: the generator starts from a fixed state,
 * so the same size and shape give the same bytes. GenerateText collects lines from AppendLine in
 * pieces of nearly 4 MiB, plants the two rare words on the way and cuts the last piece to the
 * size. TextOfSize calls it only when no file of the right size is there.
 */
#include "bench/viewer/text_generator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>

namespace bench {
namespace {

// Each word must start with a lower-case ASCII letter, as AppendLine capitalizes by arithmetic. A
// changed list changes new texts, but files already made are reused as they are.
constexpr std::string_view kWords[] = {
    "the",     "of",      "and",      "to",        "in",         "a",       "is",      "that",
    "for",     "it",      "as",       "was",       "with",       "be",      "by",      "on",
    "not",     "he",      "this",     "are",       "or",         "his",     "from",    "at",
    "which",   "but",     "have",     "an",        "had",        "they",    "you",     "were",
    "their",   "one",     "all",      "we",        "can",        "her",     "has",     "there",
    "been",    "if",      "more",     "when",      "will",       "would",   "who",     "so",
    "no",      "archive", "file",     "directory", "compressed", "bytes",   "method",  "deflate",
    "stored",  "header",  "checksum", "error",     "warning",    "level",   "options", "program",
    "viewer",  "window",  "screen",   "record",    "value",      "table",   "index",   "system",
    "network", "server",  "client",   "request",   "response",   "timeout", "buffer",  "memory",
    "packet",  "session", "user",     "config",    "module",     "version", "update",  "install",
    "package", "library", "function", "return",    "string",     "number",  "print",   "select",
    "search",  "disk",    "drive",    "path",      "extract",    "list",    "total",   "name"};

// A xorshift generator; the state must not be zero, since shifts and xors would keep it zero
// forever.
struct Random {
  uint64_t state = 88172645463325252ull;
  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  unsigned below(unsigned n) { return unsigned(next() % n); }
};

// Pads with zeros up to `width` and never cuts: 7 at width 3 gives 007, and width 0 means no
// padding.
void AppendNumber(std::string& out, unsigned value, int width) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (int pad = width - int(end - digits); pad > 0; --pad) out += '0';
  out.append(digits, end);
}

// Of ten kinds, 0 to 2 start with a time stamp, 3 with a tab, 9 is an empty line and the rest are
// plain sentences.
void AppendLine(std::string& out, Random& random) {
  const unsigned kind = random.below(10);
  if (kind < 3) {
    out += "2024-03-";
    AppendNumber(out, random.below(28) + 1, 2);
    out += ' ';
    AppendNumber(out, random.below(24), 2);
    out += ':';
    AppendNumber(out, random.below(60), 2);
    out += ':';
    AppendNumber(out, random.below(60), 2);
    out += '.';
    AppendNumber(out, random.below(1000), 3);
    out += random.below(5) == 0 ? " WARN " : " INFO ";
  } else if (kind == 3) {
    out += '\t';
  }
  // Gives 3 to 12 words, or none for an empty line.
  const unsigned words = kind == 9 ? 0 : 3 + random.below(10);
  for (unsigned w = 0; w < words; ++w) {
    const std::string_view word = kWords[random.below(std::size(kWords))];
    // The first word skips the draw, so reordering this test would change all the text that
    // follows.
    const bool capital = w == 0 || random.below(13) == 0;
    out += capital ? char(word[0] - 'a' + 'A') : word[0];
    out.append(word.substr(1));
    if (random.below(17) == 0) out += ',';
    if (random.below(23) == 0) {
      out += ' ';
      AppendNumber(out, random.below(100000), 0);
    }
    out += w + 1 < words ? ' ' : '.';
  }
  out += '\n';
}

}  // namespace

bool GenerateText(const std::string& path, uint64_t size, TextShape shape) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  Random random;
  struct Placed {
    const char* word;
    // Dividing first keeps the product from overflowing: a size of 1000 puts the words at 980 and
    // 990.
    uint64_t at;
    bool done;
  } rare[] = {{kRareAccentedWord, size / 100 * 98, false}, {kRareWord, size / 100 * 99, false}};
  std::string buffer;
  buffer.reserve(4 << 20);
  for (uint64_t written = 0; written < size;) {
    buffer.clear();
    // The 512 bytes left over hold one more line with both rare insertions, so the buffer never
    // outgrows what was reserved.
    while (buffer.size() < (4 << 20) - 512) {
      const size_t lineStart = buffer.size();
      AppendLine(buffer, random);
      for (Placed& r : rare) {
        // The sum is the offset just past the new line, so the word goes to the start of the first
        // line that reaches its place.
        if (r.done || written + buffer.size() < r.at) continue;
        buffer.insert(lineStart, std::string(r.word) + " was here. ");
        r.done = true;
      }
      // The line's break is still the last byte, because the rare words are inserted at its start.
      if (shape == TextShape::OneLine) buffer.back() = ' ';
    }
    if (written + buffer.size() >= size) {  // the last piece ends the text with a break
      // Only ever shortens, as the condition above ensures; the break then overwrites the last
      // byte kept, so the size stays exact.
      buffer.resize(size_t(size - written));
      if (!buffer.empty()) buffer.back() = '\n';
    }
    if (std::fwrite(buffer.data(), 1, buffer.size(), file.get()) != buffer.size()) return false;
    written += buffer.size();
  }
  // Flushing here brings late write errors into the result; what fclose returns when the pointer
  // closes the file is lost.
  return std::fflush(file.get()) == 0;
}

bool TextOfSize(const std::string& path, uint64_t size, TextShape shape) {
  struct stat st;
  // Only the size is compared, so texts of different shapes need different paths.
  if (::stat(path.c_str(), &st) == 0 && uint64_t(st.st_size) == size) return true;
  // The process id keeps two benchmarks from writing the same unfinished file, and staying in the
  // same directory lets rename replace the target in one step.
  const std::string made = path + ".new." + std::to_string(::getpid());
  if (GenerateText(made, size, shape) && std::rename(made.c_str(), path.c_str()) == 0) return true;
  std::remove(made.c_str());
  return false;
}

}  // namespace bench
