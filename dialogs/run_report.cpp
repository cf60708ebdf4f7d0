#include "dialogs/run_report.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "dialogs/child_environment.h"
#include "dialogs/text.h"
#include "os/command.h"
#include "os/files.h"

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

// Why the program could not be executed, from what the system said and
// what the program's file turns out to be.
std::string NotExecuted(const RunSubject& subject, int error) {
  // Not the file: the name that is too long may be the file's.
  if (error == E2BIG)
    return UpperCase(subject.name + " not started: command line too long for the system");
  const bool missing = error == ENOENT || error == ENOTDIR;
  const std::string& program = subject.program;
  if (program.empty())
    return Naming(subject.name + (missing ? " not found" : " cannot be run"), subject.file);
  const auto naming = [&](const std::string& words) { return UpperCase(words) + ": " + program; };
  const std::string file = os::FindFile(ChildSearchPath(), program);
  if (file.empty()) {
    std::error_code ignored;
    return naming(std::filesystem::is_directory(program, ignored) ? "Program is a folder"
                                                                  : "Program not found");
  }
  if (missing) {
    // The file is there: what the system could not find is what runs it.
    const std::optional<std::string> interpreter = os::ScriptInterpreter(file);
    if (interpreter && !interpreter->empty())
      return UpperCase("Interpreter ") + *interpreter + UpperCase(" not found: ") + program;
    return naming("Program cannot be run, its loader is missing");
  }
  if (error == EACCES && !os::IsExecutableFile(file)) return naming("Program not executable");
  return naming("Program cannot be run (" + std::string(std::strerror(error)) + ")");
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
    case End::NotFound:
      return NotExecuted(subject, outcome.code);
    case End::NotStarted:
      return Naming(subject.name + " could not be started", file);
  }
  return "";
}

}  // namespace dialogs
