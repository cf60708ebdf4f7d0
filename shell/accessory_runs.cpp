/*
 * Lets the user choose files for the accessory tools, builds their command lines and runs them on
 * the full screen. The file and virus names travel in the shared ShellState, not as arguments:
 * MakeExe and CompressExecutable fill ArchiveName and call RunTool with the kind of run, and the
 * work functions read the names from there. Names are cleared after a run, so that they do not
 * carry over into the next one.
 */
#include "shell/accessory_runs.h"

#include <string>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/choose_file.h"
#include "dialogs/colours.h"
#include "dialogs/command_helpers.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "shell/archive_name.h"
#include "shell/command_lines.h"
#include "shell/run_tool.h"
#include "shell/shell_state.h"

namespace shell {
namespace {

constexpr std::string_view kNoFileChosen = "No File Was Selected..";
constexpr int kVirusNameWidth = 30;

const config::ToolConfig& Tool(config::ToolKind kind) {
  return config::LoadedConfigs()[kind];
}

// The tool's directory after the program directory as the children's PATH,
// which stays after the run.
void SetToolPath(const config::ToolConfig& tool) {
  // The program directory comes first, so a program found there wins over one of the same name in
  // the tool's directory.
  dialogs::SetChildPath(config::Defaults().programDir() + ":" + tool.programPath());
}

// Runs the command in a box without frame over the whole screen, then waits
// for a key.
void RunOnFullScreen(const std::string& command, const dialogs::RunSubject& subject) {
  dialogs::OpenWholeScreenBox();
  // Waits for the key before the box is closed, so that the tool's output can be read.
  dialogs::RunDosCommandAndWait(command, subject);
  dialogs::CloseBox();
}

// A virus scanner or cleaner, whose status 1 tells of a virus found.
dialogs::RunSubject ScannerSubject(const config::ToolConfig& tool, std::string_view target) {
  dialogs::RunSubject subject = ToolSubject(tool, target);
  subject.scanner = true;
  return subject;
}

}  // namespace

void RunSelfExtracting() {
  ShellState& state = State();
  const config::ToolConfig& maker = Tool(config::tkExeMaker);
  // Set before the check for an archive, so the PATH changes even when no run follows.
  SetToolPath(maker);
  if (state.ArchiveName.empty()) {
    dialogs::MessageBox("No Archive file Selected to Process", " Error");
    return;
  }
  RunOnFullScreen(ArchiveToTargetCommand(maker, state.ArchiveName),
                  ToolSubject(maker, state.ArchiveName));
  // Cleared only now, since the command and its subject are made from the name. NewExeName goes
  // too, though this run does not use it: RunExeCompression would take a name left there without
  // asking.
  state.ArchiveName.clear();
  state.NewExeName.clear();
}

void RunScan() {
  const config::ToolConfig& scanner = Tool(config::tkScan);
  RunOnFullScreen(ScanCommand(scanner), ScannerSubject(scanner, scanner.targetDir()));
}

void RunClean() {
  ShellState& state = State();
  dialogs::WriteTopLine(
      "Enter a FileName or Press ESC to Use Default Dir/Drive or File from Config.. ");
  // ArchiveName may hold an earlier name; emptied here, it stands for the configured target below.
  // The virus name is asked for in either case.
  if (!dialogs::ChooseFile(".*", "", "Select File to Clean", state.ArchiveName))
    state.ArchiveName.clear();
  dialogs::ClearTopLine();
  dialogs::WriteTopLine("Enter the Virus Name/Code .. ");
  state.VirusName = dialogs::AskString("Virus: ", kVirusNameWidth);
  dialogs::ClearTopLine();
  const config::ToolConfig& cleaner = Tool(config::tkClean);
  // May refer to ArchiveName itself, so the state must not be cleared until the run is over.
  const std::string& subject = state.ArchiveName.empty() ? cleaner.targetDir() : state.ArchiveName;
  RunOnFullScreen(CleanCommand(cleaner, state.ArchiveName, state.VirusName),
                  ScannerSubject(cleaner, subject));
  state.ArchiveName.clear();
  state.VirusName.clear();
}

void RunExeCompression() {
  ShellState& state = State();
  const config::ToolConfig& compressor = Tool(config::tkPkLite);
  SetToolPath(compressor);
  if (state.ArchiveName.empty()) {
    dialogs::MessageBox("No File Selected to Process", "Error");
    return;
  }
  // A name already set is used without asking. An empty answer stays empty and is passed on so to
  // ExeCompressionCommand.
  if (state.NewExeName.empty()) {
    dialogs::ClearTopLine();
    dialogs::WriteTopLine("Select New FileName to change to, or Press enter to use same name");
    AskArchiveName(state.NewExeName);
    dialogs::ClearTopLine();
  }
  RunOnFullScreen(ExeCompressionCommand(compressor, state.ArchiveName, state.NewExeName),
                  ToolSubject(compressor, state.ArchiveName));
  state.ArchiveName.clear();
  state.NewExeName.clear();
}

void MakeExe() {
  ShellState& state = State();
  const std::string extension = dialogs::AskExtension(config::Defaults().defaultExt());
  // The choice goes straight into the shared state, which is how the run learns the file.
  if (dialogs::ChooseFile(extension, Tool(config::tkArchive).targetDir(), "Select File to Make Exe",
                          state.ArchiveName)) {
    RunTool(RunKind::SelfExtracting);
  } else {
    dialogs::MessageBox(kNoFileChosen, "MESSAGE");
  }
  // Clears the name after a cancelled choice as well as after a run.
  state.ArchiveName.clear();
  dialogs::ClearTopLine();
}

void CompressExecutable() {
  ShellState& state = State();
  // Both names are emptied before the choice: a NewExeName left over would keep RunExeCompression
  // from asking for one.
  state.ArchiveName.clear();
  state.NewExeName.clear();
  if (dialogs::ChooseFile(".EXE", "", "Select File to Process", state.ArchiveName)) {
    RunTool(RunKind::ExeCompression);
  } else {
    dialogs::MessageBox(kNoFileChosen, "MESSAGE");
  }
  state.ArchiveName.clear();
  dialogs::ClearTopLine();
}

}  // namespace shell
