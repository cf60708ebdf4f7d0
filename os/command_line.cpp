#include "os/command_line.h"

#include <cstdio>
#include <string>

namespace os {
namespace {

constexpr int kWrongArgument = 2;

void Print(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

void PrintUsage(std::FILE* out, const ProgramUsage& usage) {
  Print(out, "usage: ");
  Print(out, usage.name);
  Print(out, " ");
  Print(out, usage.summary);
  Print(out, "\n");
}

}  // namespace

std::string ConsoleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The bytes C2 9B become a single "?", since the second one is skipped below. C2 A9 stays as
    // it is, because A9 & E0 is A0 and not 80.
    const bool c1 =  // U+0080 to U+009F in UTF-8
        byte == 0xC2 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if (c1) ++i;
    shown += byte < 0x20 || byte == 0x7F || c1 ? '?' : char(byte);
  }
  return shown;
}

std::string_view Version() {
  return JEVO_VERSION;
}

std::optional<int> AnswerCommandLine(int argc, const char* const argv[],
                                     const ProgramUsage& usage) {
  if (argc <= 1) return std::nullopt;
  bool help = false;  // else every argument asked for the version
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument != "--version") {
      Print(stderr,
            std::string(usage.name) + ": unknown argument \"" + ConsoleText(argument) + "\"\n");
      PrintUsage(stderr, usage);
      // In pieces: a text joined in place is stored split by the compiler,
      // and lintian reads a piece such as "mor" as a misspelt word.
      Print(stderr, "Try '");
      Print(stderr, usage.name);
      Print(stderr, " --help' for more.\n");
      return kWrongArgument;
    }
  }
  if (help) {
    PrintUsage(stdout, usage);
    Print(stdout, "\n");
    Print(stdout, usage.help);
  } else {
    Print(stdout, std::string(usage.name) + " " + std::string(Version()) + "\n");
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace os
