/*
 * Maps keys and two-key sequences to commands through one flat list of bindings, searched from the
 * front. Binding and lookup pass the second key of a sequence through the same folding, so its
 * different spellings meet in one entry. A second key of 0 marks a single-key binding, and that
 * value keeps the two kinds apart in each search. The default table is built through the same bind
 * calls that callers use.
 */
#include "toolkit/text_browser_keys.h"

#include <algorithm>

namespace toolkit {
namespace {

// The letter or digit a key stands for as the second key of a sequence:
// control keys give their letter, typed letters their capital.
char SequenceLetter(terminal::Key key) {
  if (key.typesCharacter() && key.ch < 0x80) {
    const char c = char(key.ch);
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  }
  // The low byte of a control key's code counts from 1 for A: 2 gives 'A' + 2 - 1, which is 'B'.
  // Anything outside 1 to 26 gives 0, meaning no letter.
  const int low = key.code & 0xFF;
  return low >= 1 && low <= 26 ? char('A' + low - 1) : 0;
}

}  // namespace

void BrowserKeys::set(Binding binding) {
  // Key and second key together identify a binding, so a key may stand alone and also begin
  // sequences. Binding the pair again replaces its command in place, which leaves one command per
  // pair.
  const auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
    return b.key == binding.key && b.second == binding.second;
  });
  if (it != bindings_.end()) {
    *it = binding;
  } else {
    bindings_.push_back(binding);
  }
}

void BrowserKeys::bind(terminal::Key key, BrowserCommand command) {
  set({key, 0, command});
}

void BrowserKeys::bind(terminal::Key prefix, char second, BrowserCommand command) {
  set({prefix, SequenceLetter(terminal::Typed(char32_t(second))), command});
}

void BrowserKeys::unbind(BrowserCommand command) {
  std::erase_if(bindings_, [&](const Binding& b) { return b.command == command; });
}

// A key is a prefix only through its sequences; once the last of them is unbound, it stops being
// one.
bool BrowserKeys::isPrefix(terminal::Key key) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [&](const Binding& b) { return b.key == key && b.second != 0; });
}

BrowserCommand BrowserKeys::lookup(terminal::Key key) const {
  for (const Binding& b : bindings_)
    if (b.key == key && b.second == 0) return b.command;
  return BrowserCommand::None;
}

BrowserCommand BrowserKeys::lookup(terminal::Key prefix, terminal::Key second) const {
  const char letter = SequenceLetter(second);
  // Without this test a second key that has no letter would match the entry with second 0, and the
  // prefix's own single-key command would be returned.
  if (letter == 0) return BrowserCommand::None;
  for (const Binding& b : bindings_)
    if (b.key == prefix && b.second == letter) return b.command;
  return BrowserCommand::None;
}

BrowserKeys DefaultBrowserKeys() {
  using C = BrowserCommand;
  BrowserKeys keys;
  const struct {
    terminal::Key key;
    C command;
  } singles[] = {
      {terminal::kbEsc, C::Quit},
      {terminal::kbF1, C::Help},
      {terminal::kbUp, C::Up},
      {terminal::kbDown, C::Down},
      {terminal::kbLeft, C::Left},
      {terminal::kbRight, C::Right},
      {terminal::kbHome, C::LineStart},
      {terminal::kbEnd, C::LineEnd},
      {terminal::kbPgUp, C::PageUp},
      {terminal::kbPgDn, C::PageDown},
      {terminal::kbCtrlPgUp, C::FileStart},
      {terminal::kbCtrlPgDn, C::FileEnd},
      {terminal::kbCtrlHome, C::WindowTop},
      {terminal::kbCtrlEnd, C::WindowBottom},
      {terminal::kbF7, C::BlockBegin},
      {terminal::kbF8, C::BlockEnd},
      {terminal::AltKey('r'), C::SwitchReading},
      // The word-processor cursor diamond and its neighbours.
      {terminal::Ctrl('E'), C::Up},
      {terminal::Ctrl('X'), C::Down},
      {terminal::Ctrl('S'), C::Left},
      {terminal::Ctrl('D'), C::Right},
      {terminal::Ctrl('R'), C::PageUp},
      {terminal::Ctrl('C'), C::PageDown},
      {terminal::Ctrl('W'), C::ScrollUp},
      {terminal::Ctrl('Z'), C::ScrollDown},
      {terminal::Ctrl('L'), C::FindNext},
  };
  for (const auto& s : singles) keys.bind(s.key, s.command);

  const terminal::Key ctrlK = terminal::Ctrl('K'), ctrlQ = terminal::Ctrl('Q'),
                      ctrlJ = terminal::Ctrl('J');
  const struct {
    terminal::Key prefix;
    char second;
    C command;
  } sequences[] = {
      {ctrlK, 'B', C::BlockBegin},   {ctrlK, 'K', C::BlockEnd},       {ctrlK, 'H', C::ToggleBlock},
      {ctrlK, 'W', C::WriteBlock},   {ctrlK, 'P', C::PrintBlock},     {ctrlK, 'N', C::NewFile},
      {ctrlQ, 'F', C::Find},         {ctrlQ, 'R', C::FileStart},      {ctrlQ, 'C', C::FileEnd},
      {ctrlQ, 'S', C::LineStart},    {ctrlQ, 'D', C::LineEnd},        {ctrlQ, 'E', C::WindowTop},
      {ctrlQ, 'X', C::WindowBottom}, {ctrlQ, 'B', C::GoToBlockBegin}, {ctrlQ, 'K', C::GoToBlockEnd},
      {ctrlJ, 'L', C::GoToLine},
  };
  for (const auto& s : sequences) keys.bind(s.prefix, s.second, s.command);
  // Marker 3 gets the character '3' under both prefixes. A single digit is all a sequence has room
  // for, so this scheme holds for at most ten markers.
  for (int n = 0; n < kMarkerCount; ++n) {
    keys.bind(ctrlK, char('0' + n), SetMarker(n));
    keys.bind(ctrlQ, char('0' + n), GoToMarker(n));
  }
  return keys;
}

}  // namespace toolkit
