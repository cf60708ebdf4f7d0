#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace terminal {

// Asks the terminal what it is: a secondary device attributes request,
// whose answer names the kind of terminal (GNU screen says 83, tmux 84),
// then a primary one, which nearly every terminal answers, and answers
// after the first: once its answer is in, no other is coming. A program
// that runs inside a multiplexer talks to the multiplexer, which answers
// itself, so the answer tells what variables such as TMUX and STY, which
// nested sessions inherit, cannot.
inline constexpr std::string_view kAskDeviceAttributes = "\x1b[>c\x1b[c";

enum class TerminalKind {
  Unanswered,  // no answer in time
  GnuScreen,
  Tmux,
  Other,
};

// Takes the answers out of what the terminal sends; the bytes around them
// (keys typed meanwhile) are kept for the key decoder.
class DeviceAttributesReader {
 public:
  void feed(std::string_view bytes);
  // The primary answer came.
  bool answered() const { return answered_; }
  TerminalKind kind() const;
  std::string rest() const { return rest_ + pending_; }

 private:
  std::string pending_;  // an answer begun, not yet complete
  std::string rest_;
  std::optional<int> type_;  // the first number of the secondary answer
  bool answered_ = false;
};

}  // namespace terminal
