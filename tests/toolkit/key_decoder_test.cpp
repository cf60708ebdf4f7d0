/*
 * Checks how byte sequences from a terminal become keys. The table runs whole strings through
 * DecodeKeys, while two further tests feed a KeyDecoder byte by byte to look at what it holds
 * between calls. The last test checks the codes AltKey works out for letters.
 */
#include "toolkit/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkit {

// Found by the test framework through the argument's namespace.
void PrintTo(const Key& k, std::ostream* os) {
  *os << "Key{0x" << std::hex << k.code << ", U+" << uint32_t(k.ch) << "}";
}

namespace {

// The name serves twice: as the failure message and, after clean-up, as part of the test's name.
// One byte string may give several keys, which must come in order.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesTheBiosKey) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
}

// The Alt-C bytes are two literals because a hex escape takes every hex digit after it: written as
// one, the c would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    TerminalSequences, DecodeTest,
    ::testing::Values(
        DecodeCase{"lone Esc", "\x1b", {kbEsc}}, DecodeCase{"Enter", "\r", {kbEnter}},
        DecodeCase{"Ctrl-J is its own key", "\n", {kbCtrlJ}},
        DecodeCase{"Ctrl-C is a key", "\x03", {Key{0x0003, 0}}},
        DecodeCase{"Ctrl-D", "\x04", {kbCtrlD}}, DecodeCase{"Tab", "\t", {kbTab}},
        DecodeCase{"Backspace as DEL", "\x7f", {kbBack}},
        DecodeCase{"Space keeps its scan code", " ", {kbSpace}},
        DecodeCase{"letters", "aZ", {Typed('a'), Typed('Z')}},
        DecodeCase{"UTF-8 letter", "\xc3\xa9", {Typed(U'é')}},
        DecodeCase{"stray byte", "\xff", {Typed(U'\uFFFD')}},
        DecodeCase{"Alt-X", "\x1bx", {kbAltX}}, DecodeCase{"Alt-X capital", "\x1bX", {kbAltX}},
        DecodeCase{"Alt-C",
                   "\x1b"
                   "c",
                   {kbAltC}},
        DecodeCase{"Alt-W", "\x1bw", {kbAltW}}, DecodeCase{"F1 xterm", "\x1bOP", {kbF1}},
        DecodeCase{"F1 Linux console", "\x1b[[A", {kbF1}},
        DecodeCase{"F1 rxvt", "\x1b[11~", {kbF1}}, DecodeCase{"F2", "\x1bOQ", {kbF2}},
        DecodeCase{"F5", "\x1b[15~", {kbF5}}, DecodeCase{"F6", "\x1b[17~", {kbF6}},
        DecodeCase{"F9", "\x1b[20~", {kbF9}}, DecodeCase{"F10", "\x1b[21~", {kbF10}},
        DecodeCase{"Ctrl-F6", "\x1b[17;5~", {kbCtrlF6}},
        DecodeCase{"Ctrl-PgUp", "\x1b[5;5~", {kbCtrlPgUp}},
        DecodeCase{"Ctrl-PgDn", "\x1b[6;5~", {kbCtrlPgDn}},
        DecodeCase{"Ctrl-PgUp rxvt", "\x1b[5^", {kbCtrlPgUp}},
        DecodeCase{"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {kbUp, kbDown, kbRight, kbLeft}},
        DecodeCase{"application arrows", "\x1bOA\x1bOD", {kbUp, kbLeft}},
        DecodeCase{"Home End", "\x1b[H\x1b[F\x1b[1~\x1b[4~", {kbHome, kbEnd, kbHome, kbEnd}},
        DecodeCase{
            "PgUp PgDn Del Ins", "\x1b[5~\x1b[6~\x1b[3~\x1b[2~", {kbPgUp, kbPgDn, kbDel, kbIns}},
        DecodeCase{"Shift-Tab", "\x1b[Z", {kbShiftTab}},
        DecodeCase{"Esc twice", "\x1b\x1b", {kbEsc, kbEsc}},
        DecodeCase{"Esc then a sequence", "\x1b\x1b[A", {kbEsc, kbUp}},
        DecodeCase{"unknown sequence is dropped", "\x1b[99~x", {Typed('x')}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "F1 xterm" becomes
      // "F1_xterm". Names must still differ after this change.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Esc may be the first byte of a sequence, so feed gives no key yet and only the timeout settles
// it.
TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed(0x1b).empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.timeout(), std::vector<Key>{kbEsc});
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStillDecodes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (unsigned char b : std::string("\x1b[17;5~"))
    for (Key k : decoder.feed(b)) keys.push_back(k);
  EXPECT_EQ(keys, std::vector<Key>{kbCtrlF6});
}

// The letter's keyboard scan code is the high byte: q is 0x10, a is 0x1E and m is 0x32.
TEST(AltKey, FollowsTheKeyboardRows) {
  EXPECT_EQ(AltKey('q').code, 0x1000);
  EXPECT_EQ(AltKey('a').code, 0x1E00);
  EXPECT_EQ(AltKey('m').code, 0x3200);
  EXPECT_EQ(AltKey('p'), kbAltP);
  EXPECT_EQ(AltKey('d'), kbAltD);
}

}  // namespace
}  // namespace toolkit
