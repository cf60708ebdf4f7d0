#include "dialogs/run_report.h"

#include <cerrno>

#include "dialogs/text.h"

namespace dialogs {
namespace {

constexpr int kScannerFound = 1;

std::string Naming(std::string words, const std::string& file) {
  words = UpperCase(words);
  return file.empty() ? words : words + ": " + file;
}

// A typed command line is not looked at before it runs: there the
// interpreter's own statuses tell that it found no program or could not
// run it. A tool's program was found before its run, so they are its own.
bool InterpreterFoundNoProgram(const os::RunOutcome& outcome, const RunSubject& subject) {
  return subject.program.empty() && outcome.end == os::RunOutcome::End::Exited &&
         (outcome.code == os::kInterpreterNotFound || outcome.code == os::kInterpreterCannotRun);
}

}  // namespace

std::string OutcomeText(const os::RunOutcome& outcome, const RunSubject& subject) {
  using End = os::RunOutcome::End;
  const std::string& file = subject.file;
  if (InterpreterFoundNoProgram(outcome, subject)) {
    const char* what = outcome.code == os::kInterpreterNotFound ? " not found" : " cannot be run";
    return Naming(subject.name + what, file);
  }
  switch (outcome.end) {
    case End::Exited:
      if (outcome.code == 0) return "";
      if (subject.scanner && outcome.code == kScannerFound)
        return Naming(subject.name + " found a virus", file);
      return Naming(subject.name + " ended with status " + std::to_string(outcome.code), file);
    case End::Signalled:
      return Naming(subject.name + " was stopped by signal " + std::to_string(outcome.code), file);
    case End::StoppedByUser:
      return Naming(subject.name + " was stopped by the user", file);
    case End::NotFound: {
      const bool missing = outcome.code == ENOENT || outcome.code == ENOTDIR;
      const char* what = missing ? " not found" : " cannot be run";
      if (subject.program.empty()) return Naming(subject.name + what, file);
      return UpperCase(std::string("Program") + what + ": ") + subject.program;
    }
    case End::NotStarted:
      return Naming(subject.name + " could not be started", file);
  }
  return "";
}

}  // namespace dialogs
