#pragma once

#include <string>

#include "os/run_outcome.h"

namespace dialogs {

// What the report of a run names.
struct RunSubject {
  std::string name{};  // the tool as the user knows it, shown in capitals: "zip"
  // The program as the command line names it: "/usr/bin/zip"; empty for a
  // command line the user typed, which may run many.
  std::string program{};
  std::string file{};  // the file the run worked on; empty for none
  // A virus scanner or cleaner: its status 1 says that it found a virus.
  bool scanner = false;
};

// What the user is told of the way a run ended, empty for a run that
// succeeded. The words are capitals, the file keeps its spelling:
//   ZIP ENDED WITH STATUS 15: /srv/docs/a.txt
//   UNZIP WAS STOPPED BY SIGNAL 9
//   ZIP WAS STOPPED BY THE USER: /srv/docs/a.txt
//   PROGRAM NOT FOUND: /usr/bin/zipx
//   PROGRAM NOT EXECUTABLE: /srv/tools/zip
//   INTERPRETER /nonexistent/sh NOT FOUND: /srv/tools/jvzip
//   UNZIP NOT STARTED: COMMAND LINE TOO LONG FOR THE SYSTEM
//   COMMAND NOT FOUND
//   CLAMSCAN FOUND A VIRUS: scan
std::string OutcomeText(const os::RunOutcome& outcome, const RunSubject& subject);

}  // namespace dialogs
