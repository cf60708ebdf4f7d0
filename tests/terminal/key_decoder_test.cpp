/*
 * Checks how the bytes a terminal sends become keys and mouse events. Tables of whole byte strings
 * go through DecodeKeys, with the built-in sequences or with the keys of a terminal description
 * put before them. KeyDecoder is also driven a byte at a time, where feed gives keys as they
 * complete and timeout settles an Esc that nothing followed. Clicks then go through
 * DoubleClickDetector, which marks the second of a pair from the times it is handed.
 */
#include "terminal/key_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

#include "terminal/terminal_description.h"
#include "tests/test_name.h"

namespace terminal {

// Found by the test framework through the argument's namespace.
void PrintTo(const Key& k, std::ostream* os) {
  *os << "Key{0x" << std::hex << k.code << ", U+" << uint32_t(k.ch) << "}";
  // std::hex stays in force on the stream, so the mouse numbers need std::dec before them to print
  // as decimal.
  if (k.isMouse())
    *os << std::dec << "{action " << int(k.mouse.action) << ", button " << int(k.mouse.button)
        << (k.mouse.ctrl ? ", ctrl" : "") << (k.mouse.secondClick ? ", second" : "") << " at "
        << k.mouse.x << "," << k.mouse.y << "}";
}

namespace {

// The bytes come from plain literals, so a zero byte in one would end the string there.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// Holds no state of its own; both tables of cases below, keys and mouse reports, run through its
// one test.
class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesTheBiosKey) {
  const DecodeCase& c = GetParam();
  // The whole list is compared, so a key too many or too few fails as well. The name is printed
  // because the test's own name has lost its punctuation.
  EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
}

// "Ctrl-J is its own key" becomes Ctrl_J_is_its_own_key. GoogleTest wants the names within a suite
// to be unique, so two cases there must differ in more than punctuation.
std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& info) {
  return test_support::TestName(info.param.name);
}

// In \x1b[17;5~ the 17 names F6 and the 5 adds Ctrl, while rxvt says Ctrl by ending in ^ instead
// of ~. The literal for Alt-C is split in two because \x1bc would be read as one hexadecimal
// escape.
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
        DecodeCase{"keypad Enter in application mode", "\x1bOM", {kbEnter}},
        DecodeCase{"keypad digits and signs in application mode",
                   "\x1bOp\x1bOy\x1bOk\x1bOn",
                   {Typed('0'), Typed('9'), Typed('+'), Typed('.')}},
        DecodeCase{"Esc twice", "\x1b\x1b", {kbEsc, kbEsc}},
        DecodeCase{"Esc then a sequence", "\x1b\x1b[A", {kbEsc, kbUp}},
        DecodeCase{"unknown sequence is dropped", "\x1b[99~x", {Typed('x')}}),
    CaseName);

// In the reports below the right button is number 2 and the middle one is 1. The older form adds
// 32 to the button and to each coordinate, so \xe8 (232) is column 200 and > (62) is row 30. Its
// release, # (35), gives 3, which does not say which button was let go.
constexpr auto kRight = MouseEvent::Button::Right;
constexpr auto kMiddle = MouseEvent::Button::Middle;

// In an SGR report Ctrl adds 16 to the button number, so the left button, 0, arrives as 16.
Key CtrlClick(int x, int y) {
  Key key = Click(x, y);
  key.mouse.ctrl = true;
  return key;
}

// A button is a click once it is let go where it was pressed.
INSTANTIATE_TEST_SUITE_P(
    MouseReports, DecodeTest,
    ::testing::Values(
        DecodeCase{"SGR left click", "\x1b[<0;10;5M\x1b[<0;10;5m", {Click(10, 5)}},
        DecodeCase{"SGR right click", "\x1b[<2;1;25M\x1b[<2;1;25m", {Click(1, 25, kRight)}},
        DecodeCase{"SGR middle click", "\x1b[<1;3;4M\x1b[<1;3;4m", {Click(3, 4, kMiddle)}},
        DecodeCase{"SGR Ctrl and click", "\x1b[<16;7;8M\x1b[<16;7;8m", {CtrlClick(7, 8)}},
        DecodeCase{"SGR beyond column 223", "\x1b[<0;300;2M\x1b[<0;300;2m", {Click(300, 2)}},
        DecodeCase{"SGR with too few numbers", "\x1b[<0M\x1b[<0;5Mx", {Typed('x')}},
        DecodeCase{"SGR with an empty or odd number", "\x1b[<0;;5M\x1b[<0;5;-1M\x1b[<0;1;2;3M", {}},
        DecodeCase{"SGR with a huge number", "\x1b[<0;99999999999999999999;1M", {}},
        DecodeCase{"let go on another cell is no click", "\x1b[<0;10;5M\x1b[<0;11;5m", {}},
        DecodeCase{"let go of another button is no click", "\x1b[<0;10;5M\x1b[<2;10;5m", {}},
        DecodeCase{"a press alone is no click", "\x1b[<0;10;5M", {}},
        DecodeCase{"let go without a press", "\x1b[<0;10;5m", {}},
        DecodeCase{"SGR wheel", "\x1b[<64;2;3M\x1b[<65;2;3M", {WheelUp(2, 3), WheelDown(2, 3)}},
        DecodeCase{"sideways wheel is dropped", "\x1b[<66;2;3M\x1b[<67;2;3M", {}},
        DecodeCase{"motion is dropped", "\x1b[<32;2;3M\x1b[<35;4;3M", {}},
        DecodeCase{"older form click", "\x1b[M !!\x1b[M#!!", {Click(1, 1)}},
        DecodeCase{"older form right click far out",
                   "\x1b[M\"\xe8>\x1b[M#\xe8>",
                   {Click(200, 30, kRight)}},
        DecodeCase{"older form wheel", "\x1b[M`*+\x1b[Ma*+", {WheelUp(10, 11), WheelDown(10, 11)}},
        DecodeCase{"older form coordinate out of range", "\x1b[M \x01!\x1b[M#\x01!", {}},
        DecodeCase{"keys around a click",
                   "a\x1b[<0;1;2M\x1b[<0;1;2mb",
                   {Typed('a'), Click(1, 2), Typed('b')}},
        DecodeCase{"Esc before a report", "\x1b\x1b[<0;1;2M\x1b[<0;1;2m", {kbEsc, Click(1, 2)}}),
    CaseName);

// The keys a description gives are read as it says, before the built-in
// table: a sequence the built-in table reads otherwise (cons25's F1 begins
// a mouse report there, sun's is unknown to it) is the description's key,
// and each sequence of a description is one key, the first it names.
TEST(KeyDecoder, KeysOfTheTerminalsDescriptionComeFirst) {
  // Both loops below pass this descriptor to DescriptionKeys, so it is closed only after the
  // second.
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  struct Case {
    const char* term;
    std::string bytes;
    Key key;
  };
  const Case cases[] = {
      {"cons25", "\x1b[M", kbF1},
      {"sun", "\x1b[224z", kbF1},
      {"st-256color", "\x1b[3~", kbDel},
      {"st-256color", "\x1b[2~", kbIns},
      {"xterm-256color", "\x1bOM", kbEnter},
      {"rxvt-unicode-256color", "\x1b[8~", kbEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(DecodeKeys(c.bytes, DescriptionKeys(c.term, devNull)), std::vector<Key>{c.key});
  }
  for (const char* term : {"xterm-256color", "st-256color", "tmux-256color", "screen", "linux",
                           "rxvt-unicode-256color", "cons25", "sun"}) {
    SCOPED_TRACE(term);
    const std::vector<DescribedKey> described = DescriptionKeys(term, devNull);
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(described.empty());
    for (size_t i = 0; i < described.size(); ++i) {
      const DescribedKey& d = described[i];
      // Only sequences that start with Esc and go on are checked; a Backspace given as the single
      // byte \x7f is passed over. The size is tested first, so an empty string is not indexed.
      if (d.bytes.size() < 2 || d.bytes[0] != '\x1b') continue;
      // Several entries may share the same bytes. If entries 2 and 7 do, decoding them at i = 7
      // must still give the key of entry 2. The search always finds something, since d itself is
      // in the list, so first can be dereferenced.
      const auto first = std::find_if(described.begin(), described.end(),
                                      [&](const DescribedKey& e) { return e.bytes == d.bytes; });
      EXPECT_EQ(DecodeKeys(d.bytes, described), std::vector<Key>{first->key}) << "capability " << i;
    }
  }
  ::close(devNull);
}

// An Esc may be the key or the start of a sequence, so feed gives nothing yet and pending tells
// the caller to wait. The decoder keeps no clock here: the caller decides that the time is up and
// calls timeout, which gives the key and clears the wait.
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
  // Seven bytes go in one by one, and timeout is not called, so the key has to come out of feed
  // itself. The bytes are unsigned so that one above \x7f would not turn negative.
  for (unsigned char b : std::string("\x1b[17;5~"))
    for (Key k : decoder.feed(b)) keys.push_back(k);
  EXPECT_EQ(keys, std::vector<Key>{kbCtrlF6});
}

TEST(DoubleClickDetector, MarksTheSecondOfTwoQuickClicksOnOneCell) {
  struct Step {
    Key click;
    // The time is handed to the detector, so the test needs no waiting.
    long long atMs;
    bool second;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The limit is inclusive: 400 ms after the first click still makes a pair, 401 does not. In the
  // case of three clicks the last comes 100 ms after the second, yet stays unmarked because the
  // second has already closed a pair.
  const Case cases[] = {
      {"quick pair", {{Click(5, 5), 0, false}, {Click(5, 5), 400, true}}},
      {"too slow", {{Click(5, 5), 0, false}, {Click(5, 5), 401, false}}},
      {"another cell", {{Click(5, 5), 0, false}, {Click(6, 5), 100, false}}},
      {"another button", {{Click(5, 5), 0, false}, {Click(5, 5, kRight), 100, false}}},
      {"a third click starts a new pair",
       {{Click(5, 5), 0, false}, {Click(5, 5), 100, true}, {Click(5, 5), 200, false}}},
      {"the wheel between is not a click",
       {{Click(5, 5), 0, false}, {WheelUp(5, 5), 50, false}, {Click(5, 5), 100, true}}},
  };
  for (const Case& c : cases) {
    DoubleClickDetector detector;
    // The step is a copy because mark writes secondClick into the key it is given, and the table
    // is const.
    for (Step step : c.steps) {
      detector.mark(step.click, step.atMs);
      EXPECT_EQ(step.click.mouse.secondClick, step.second) << c.name << " at " << step.atMs;
    }
  }
}

// The high byte of the code is the key's PC scan code and the low byte is zero. Scan codes run
// along a row of the keyboard, not through the alphabet: q starts its row at 0x10 and a starts the
// next at 0x1E, so d, two keys on, has 0x20.
TEST(AltKey, FollowsTheKeyboardRows) {
  EXPECT_EQ(AltKey('q').code, 0x1000);
  EXPECT_EQ(AltKey('a').code, 0x1E00);
  EXPECT_EQ(AltKey('m').code, 0x3200);
  EXPECT_EQ(AltKey('p'), kbAltP);
  EXPECT_EQ(AltKey('d'), kbAltD);
}

}  // namespace
}  // namespace terminal
