#pragma once

// A JEVO working directory made by the set-up, with JEVO started in it on a
// real terminal, and the moves through its menu that a user makes. The
// end-to-end tests of the sample tools stand on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.h"
#include "tests/e2e/terminal.h"

namespace e2e {

// The text of a file, empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

// Output and exit code of a command run by /bin/sh in `directory`.
struct ShellResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};
ShellResult RunShell(const std::string& command, const std::string& directory);

class SampleRun : public testing::Test {
 protected:
  // A fresh working directory filled by the set-up from the source tree.
  void SetUp() override;
  void TearDown() override;

  const std::string& work() const { return work_; }  // ends in "/"
  std::string demo(std::string_view name) const { return work_ + "demo/" + std::string(name); }

  // Changes the defaults file before JEVO starts, as the Setup entries do.
  void setDefault(config::ToolKind kind, std::string_view configName);
  void setDefaultExt(std::string_view ext);

  // Starts JEVO in the working directory, on a terminal of 80 x 25 or the
  // size given, and waits for its menu.
  void start(int rows = 25, int cols = 80);
  Terminal& term() { return *term_; }

  // Waits until JEVO waits for a key with the menu bar and the help line
  // in sight, so the entry chosen last has run; with a help text, until the
  // help line shows it.
  bool waitForMenu(std::string_view helpText = "");
  // Chooses an entry as a user does: the bar entry by its letter, then the
  // entry by its letter, closing a sub-menu left open by the last command.
  void choose(char barLetter, char entryLetter);
  // Types the text into the field under the cursor after clearing it, then Enter.
  void answer(std::string_view text);
  // Waits for a full-screen run's pause, then presses a key.
  void continueAfterRun();
  // Leaves JEVO with Alt-X and expects it to end with exit code 0.
  void quit();

  // Marks the demo files on the selection screen ("Select Files") and adds
  // them with F2: the working directory lists its folders first. This and
  // the other moves below return when the menu is back.
  void selectDemoFiles(const std::vector<std::string>& names);
  // "Name Archive " with the name, then "Start JV"; returns as the run
  // starts.
  void archiveSelection(std::string_view archiveName);
  // An entry that asks for an extension and then a file: the extension
  // offered (the default one), then the file typed into the file dialog
  // titled `title`; returns as the file is chosen.
  void chooseFileAfterExtension(char barLetter, char entryLetter, std::string_view title,
                                std::string_view fileName);
  // "Select FileName": the archive chosen so.
  void chooseArchiveToExtract(std::string_view fileName);
  // "Files to DeArchive": each name, then Esc.
  void askExtractNames(const std::vector<std::string>& names);

 private:
  void editDefaults(const std::function<bool(config::DefaultsRecord&)>& change);

  std::string dir_, work_;
  std::unique_ptr<Terminal> term_;
};

}  // namespace e2e
