#include "terminal/device_attributes.h"

#include <cstdlib>

namespace terminal {
namespace {

constexpr int kGnuScreenType = 83, kTmuxType = 84;

// Whether the bytes can begin "ESC [ ? digits-and-semicolons c" or the
// same with '>' (complete: they are one).
bool BeginsAnswer(std::string_view b, bool& complete) {
  complete = false;
  static constexpr std::string_view kIntro = "\x1b[";
  if (b.size() <= kIntro.size()) return kIntro.starts_with(b);
  if (!b.starts_with(kIntro) || (b[2] != '?' && b[2] != '>')) return false;
  for (size_t i = 3; i < b.size(); ++i) {
    const char c = b[i];
    if (c == 'c' && i == b.size() - 1) return complete = true;
    if (!(c >= '0' && c <= '9') && c != ';') return false;
  }
  return true;
}

}  // namespace

void DeviceAttributesReader::feed(std::string_view bytes) {
  for (const char byte : bytes) {
    if (pending_.empty() && byte != '\x1b') {
      rest_ += byte;
      continue;
    }
    pending_ += byte;
    bool complete = false;
    if (!BeginsAnswer(pending_, complete)) {
      // Not an answer: a key's sequence, kept whole; an Esc that ends it
      // may begin an answer.
      const bool escNext = pending_.back() == '\x1b' && pending_.size() > 1;
      rest_ += escNext ? pending_.substr(0, pending_.size() - 1) : pending_;
      pending_ = escNext ? "\x1b" : "";
      continue;
    }
    if (!complete) continue;
    if (pending_[2] == '>') {
      type_ = std::atoi(pending_.c_str() + 3);
    } else {
      answered_ = true;
    }
    pending_.clear();
  }
}

TerminalKind DeviceAttributesReader::kind() const {
  if (!type_) return answered_ ? TerminalKind::Other : TerminalKind::Unanswered;
  if (*type_ == kGnuScreenType) return TerminalKind::GnuScreen;
  if (*type_ == kTmuxType) return TerminalKind::Tmux;
  return TerminalKind::Other;
}

}  // namespace terminal
