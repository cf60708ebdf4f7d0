#include "terminal/terminal_description.h"

// term.h defines a macro per capability name, so it stays in this file.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <string>

namespace terminal {
namespace {

// Reads the description of a type, hands it to `ask` and lets it go; the
// description curses works with, if any, stays the current one.
template <class Ask>
auto WithDescription(const char* type, int outputFd, Ask ask, decltype(ask()) unknown) {
  TERMINAL* const working = cur_term;
  int error = 0;
  decltype(ask()) answer = unknown;
  if (setupterm(type, outputFd, &error) == OK) {
    answer = ask();
    del_curterm(cur_term);
  }
  set_curterm(working);
  return answer;
}

}  // namespace

std::string_view Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value && value != reinterpret_cast<char*>(-1) ? value : "";
}

DescriptionCheck CheckDescription(const char* type, int outputFd) {
  return WithDescription(
      type, outputFd,
      [] {
        return Capability("cup").empty() ? DescriptionCheck::NoCursorAddressing
                                         : DescriptionCheck::Usable;
      },
      DescriptionCheck::Unknown);
}

std::vector<DescribedKey> DescriptionKeys(const char* type, int outputFd) {
  // The capabilities of the keys the programs read, with the names ncurses
  // gives the Ctrl forms of the cursor keys. Function keys past F12 are
  // left out: terminals number the shifted ones differently.
  static constexpr struct {
    const char* capability;
    Key key;
  } kNamed[] = {
      {"kcuu1", kbUp},       {"kcud1", kbDown},      {"kcub1", kbLeft},     {"kcuf1", kbRight},
      {"khome", kbHome},     {"kend", kbEnd},        {"kpp", kbPgUp},       {"knp", kbPgDn},
      {"kich1", kbIns},      {"kdch1", kbDel},       {"kent", kbEnter},     {"kcbt", kbShiftTab},
      {"kf1", kbF1},         {"kf2", kbF2},          {"kf3", kbF3},         {"kf4", kbF4},
      {"kf5", kbF5},         {"kf6", kbF6},          {"kf7", kbF7},         {"kf8", kbF8},
      {"kf9", kbF9},         {"kf10", kbF10},        {"kf11", kbF11},       {"kf12", kbF12},
      {"kLFT5", kbCtrlLeft}, {"kRIT5", kbCtrlRight}, {"kHOM5", kbCtrlHome}, {"kEND5", kbCtrlEnd},
      {"kPRV5", kbCtrlPgUp}, {"kNXT5", kbCtrlPgDn},
  };
  return WithDescription(
      type, outputFd,
      [] {
        std::vector<DescribedKey> keys;
        for (const auto& named : kNamed)
          if (std::string bytes(Capability(named.capability)); !bytes.empty())
            keys.push_back({std::move(bytes), named.key});
        return keys;
      },
      std::vector<DescribedKey>{});
}

}  // namespace terminal
