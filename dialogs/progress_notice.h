#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace dialogs {

// The notices of work that may take a while (file after file, a file of
// any size), each on the screen before its work starts. Work done a piece
// at a time tells how far it is, which shows a few times a second below
// the notice's text with the key that stops it. Once the work has gone on
// for longer than a moment since the last key was read (the user's answer
// to a question it asked): kMomentBytes copied or kMomentItems notices
// shown, Esc or Ctrl-\ asks it to stop, and other keys typed meanwhile are
// dropped; keys typed before that stay, for the questions still to come.
// The moment is counted in work, not in time, so that a loaded machine
// takes no typed-ahead key for a stop.
class ProgressNotice {
 public:
  explicit ProgressNotice(std::string title);
  ~ProgressNotice();
  ProgressNotice(const ProgressNotice&) = delete;
  ProgressNotice& operator=(const ProgressNotice&) = delete;

  // Shows the notice with the text as given, in place of the one before.
  void show(std::string_view text);
  // Takes the notice off the screen (for a message after it).
  void hide();

  // `done` of `total` bytes: shown at once the first time, then again when
  // kUpdateMs have passed. False once the user has asked to stop.
  bool progress(uint64_t done, uint64_t total);
  // Whether the user has asked to stop, between the pieces of work.
  bool stopAsked();

  static constexpr int kUpdateMs = 250;
  static constexpr uint64_t kMomentBytes = uint64_t(4) << 20;
  static constexpr int kMomentItems = 64;

 private:
  using Clock = std::chrono::steady_clock;

  // Whether the work since the last key read has taken a moment.
  bool tookAMoment();

  std::string title_;
  bool open_ = false;
  uint64_t keysRead_;                  // by the console, when the moment started
  uint64_t bytes_ = 0, lastDone_ = 0;  // work since then
  int items_ = 0;
  Clock::time_point shownAt_{};
  bool statusShown_ = false;
  bool stop_ = false;
};

// A size as people read it: 512 bytes, 12.3 KiB, 1.5 GiB.
std::string SizeText(uint64_t bytes);

}  // namespace dialogs
