#include "runner/kept_output.h"

#include <algorithm>

namespace runner {

KeptOutput::KeptOutput(int rows, int firstRow, size_t keptBytes)
    : rows_(rows), firstRow_(firstRow), limit_(std::max<size_t>(keptBytes, 1)) {}

void KeptOutput::feed(std::string_view bytes) {
  bytes_ += bytes;
  // Half the bound again may gather before the oldest bytes go, so that
  // each byte is moved about twice at most.
  if (bytes_.size() <= limit_ + limit_ / 2) return;
  const size_t from = bytes_.size() - limit_;
  const size_t lineEnd = bytes_.find('\n', from);
  const size_t cut = lineEnd == std::string::npos ? from : lineEnd + 1;
  droppedLines_ += uint64_t(std::count(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(cut), '\n'));
  dropped_ += cut;
  bytes_.erase(0, cut);
}

void KeptOutput::resize(int rows) {
  resizes_.emplace_back(dropped_ + bytes_.size(), rows);
}

KeptOutput::Read KeptOutput::read() const {
  // Where the oldest bytes went, the terminal starts at the size it had
  // then, and the rows above the start are no longer the caller's.
  int rows = rows_;
  auto resize = resizes_.begin();
  for (; resize != resizes_.end() && resize->first <= dropped_; ++resize) rows = resize->second;
  TerminalText text(rows, dropped_ > 0 ? 0 : firstRow_, limit_);
  if (dropped_ > 0) text.noteDropped(droppedLines_);
  uint64_t at = dropped_;
  for (; resize != resizes_.end(); ++resize) {
    text.feed(std::string_view(bytes_).substr(size_t(at - dropped_), size_t(resize->first - at)));
    text.resize(resize->second);
    at = resize->first;
  }
  text.feed(std::string_view(bytes_).substr(size_t(at - dropped_)));
  return {text.text(), text.rowsAboveStartUntouched()};
}

}  // namespace runner
