/*
 * Hands a DeviceAttributesReader the bytes a terminal sends back and checks whether an answer
 * came, which kind of terminal it tells, and which bytes were no part of it. In these cases 83 or
 * 84 as the first number after \x1b[> gives the kind, and the \x1b[? reply alone is enough to
 * count as answered. Each row runs on its own reader.
 */
#include "terminal/device_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

// What terminals answer to kAskDeviceAttributes, as they send it (in one
// piece or split), with keys typed around it.
TEST(DeviceAttributesReader, TellsTheKindOfTerminalAndKeepsTheKeysAround) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    bool answered;
    TerminalKind kind;
    std::string rest;
  };
  const Case cases[] = {
      {"GNU screen", {"\x1b[>83;40900;0c\x1b[?1;2c"}, true, TerminalKind::GnuScreen, ""},
      {"tmux", {"\x1b[>84;0;0c\x1b[?1;2c"}, true, TerminalKind::Tmux, ""},
      {"xterm", {"\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;18;21;22c"}, true, TerminalKind::Other, ""},
      {"only the primary answer", {"\x1b[?6c"}, true, TerminalKind::Other, ""},
      {"no answer", {}, false, TerminalKind::Unanswered, ""},
      {"split across reads",
       {"\x1b[>8", "3;1;0c\x1b", "[?1;2c"},
       true,
       TerminalKind::GnuScreen,
       ""},
      {"keys around it",
       {"a\x1b[A\x1b[>84;0;0cb\x1b", "x\x1b[?1;2cc"},
       true,
       TerminalKind::Tmux,
       "a\x1b[Ab\x1bxc"},
      {"Esc then the answer",
       {"\x1b\x1b[>83;0;0c\x1b[?1;2c"},
       true,
       TerminalKind::GnuScreen,
       "\x1b"},
      {"an answer cut off", {"\x1b[>84;0"}, false, TerminalKind::Unanswered, "\x1b[>84;0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceAttributesReader reader;
    // Each string is one read: in the split case the reader must hold \x1b[>8 until 3;1;0c
    // arrives.
    for (const std::string& read : c.reads) reader.feed(read);
    EXPECT_EQ(reader.answered(), c.answered);
    EXPECT_EQ(reader.kind(), c.kind);
    // A reply that breaks off before its end comes back here whole, as typed keys do.
    EXPECT_EQ(reader.rest(), c.rest);
  }
}

}  // namespace
}  // namespace terminal
