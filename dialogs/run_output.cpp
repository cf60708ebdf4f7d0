/*
 * Passes the kept output of runs to one viewer callback shared by the whole process, and joins
 * several outputs into one bounded text.
 */
#include "dialogs/run_output.h"

#include "dialogs/text.h"

namespace dialogs {
namespace {

OutputViewer viewer = nullptr;

}  // namespace

void SetOutputViewer(OutputViewer v) {
  viewer = v;
}

void ShowOutput(std::string_view title, const std::string& text) {
  if (viewer) viewer(title, text);
}

std::string OutputTitle(const RunSubject& subject) {
  std::string title = "Output of " + UpperCase(subject.name);
  if (!subject.file.empty()) (title += ": ") += subject.file;
  return title;
}

BoxKey ShowOutputKey(const std::string& title, const std::string& text) {
  return {kShowOutputKey, kShowOutputName, [&title, &text] { ShowOutput(title, text); }};
}

void OutputSections::add(std::string_view name, std::string_view output) {
  std::string section = "==> " + std::string(name) + " <==\n";
  section += output;
  if (!output.empty() && output.back() != '\n') section += '\n';
  section += '\n';
  bytes_ += section.size();
  sections_.push_back(std::move(section));
  // The oldest sections go first, and the newest stays even if it alone exceeds the limit. With a
  // limit of 100, sections of 60 and 70 bytes make 130, so the 60 is dropped and counted.
  while (bytes_ > limit_ && sections_.size() > 1) {
    bytes_ -= sections_.front().size();
    sections_.pop_front();
    ++dropped_;
  }
}

std::string OutputSections::text() const {
  std::string out;
  // The count keeps the reader from taking a trimmed text for the whole batch.
  if (dropped_ > 0)
    out += "(the output of " + std::to_string(dropped_) + " runs before these was not kept)\n\n";
  for (const std::string& section : sections_) out += section;
  return out;
}

}  // namespace dialogs
