#include "shell/archive_runs.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/colours.h"
#include "dialogs/command_helpers.h"
#include "dialogs/screen_lines.h"
#include "dialogs/text.h"
#include "os/command.h"
#include "screen/text_columns.h"
#include "shell/append_guard.h"
#include "shell/archive_check.h"
#include "shell/archive_log.h"
#include "shell/archive_name.h"
#include "shell/archive_reader.h"
#include "shell/archive_type.h"
#include "shell/archiver_family.h"
#include "shell/command_lines.h"
#include "shell/commands.h"
#include "shell/done_line.h"
#include "shell/run_batch.h"
#include "shell/run_box.h"
#include "shell/shell_state.h"
#include "terminal/console.h"

namespace shell {
namespace {

// The run windows: one file archived, one name extracted, the whole archive
// de-archived.
constexpr screen::Rect kArchiveWindow{3, 6, 78, 10};
constexpr screen::Rect kExtractWindow{3, 5, 78, 10};
constexpr screen::Rect kUnarchiveWindow{3, 6, 78, 10};

// The help screens of "Start JV" and "Start UnJevo" say what Enter and Esc
// do in the report of a failed run.
constexpr BatchWords kArchiveBatch{.goOnOrStop = "Enter: Next File    Esc: Stop Archiving",
                                   .done = "ARCHIVED",
                                   .doing = "ARCHIVING",
                                   .helpTopic = cmStartJv};
constexpr BatchWords kExtractBatch{.goOnOrStop = "Enter: Next Name    Esc: Stop DeArchiving",
                                   .done = "DEARCHIVED",
                                   .doing = "DEARCHIVING",
                                   .helpTopic = cmStartUnJevo};

// The entry names the archive where the archiver was told to write it, and
// the files it was run on that it took.
void WriteLog(const std::string& archivePath, const std::vector<std::string>& files) {
  dialogs::ClearTopLine();
  dialogs::WriteTopLine(" Writing Log File Listing: " +
                        screen::ShownText(config::Defaults().logFileName()) + "--Please Wait...");
  if (!AppendArchiveLog(archivePath, files)) CreateArchiveLog(archivePath, files);
}

// The tools' PATH: the program directory, then the de-archiver's; it stays
// after the run.
void SetDearchiverPath(const config::ToolConfig& dearchiver) {
  dialogs::SetChildPath(config::Defaults().programDir() + ":" + dearchiver.programPath());
}

// An archive that a run may append to in place is put back as it was
// should the run fail: the members of the runs before are kept.
std::function<void()> GuardArchive(const std::string& archiveFile) {
  std::optional<AppendGuard> guard = AppendGuard::Take(archiveFile);
  if (!guard) return nullptr;
  return [guard = std::move(*guard)] {
    if (guard.putBack() == AppendGuard::PutBack::kFailed)
      dialogs::MessageBoxAt(dialogs::UpperCase("Archive not put back as it was before the run (" +
                                               std::string(std::strerror(errno)) + "): ") +
                                guard.path(),
                            " ERROR ", dialogs::kMessageBoxTop);
  };
}

// The words (files, names) of a run's items, in order.
std::vector<std::string> ItemsOf(const std::vector<std::string>& words,
                                 const std::vector<size_t>& items) {
  std::vector<std::string> taken;
  for (const size_t i : items) taken.push_back(words[i]);
  return taken;
}

// Whether the line starts its program without the command interpreter,
// where the system's argument limit is the one to keep to.
bool StartsDirectly(const std::string& line) {
  return os::DirectArguments(dialogs::ChildEnvironment(), line).has_value();
}

// Whether the archiver is given many files in one run: its family takes
// them, the user did not choose one run per file, and its line starts the
// program directly.
bool TakesManyFiles(const config::ToolConfig& archiver, std::string_view archiveName,
                    const std::string& file) {
  const ArchiverFamily* family = KnownArchiver(archiver);
  return family && family->manyFiles && !OneRunPerFile(archiver) &&
         StartsDirectly(ArchiveCommand(archiver, archiveName, file));
}

// Whether the de-archiver is given many names in one run: its family takes
// them where the line leaves no doubt of where they start (a family that
// would take the first name for its folder, and a wrapper, which finds the
// names after the target, only with a target), the user did not choose one
// run per file, and its line starts the program directly.
bool TakesManyNames(const config::ToolConfig& dearchiver, std::string_view archive,
                    const std::string& name) {
  const ManyNames many = ManyNamesOf(dearchiver);
  const bool needsTarget = many == ManyNames::kAfterTarget || many == ManyNames::kAfterMark;
  return many != ManyNames::kNo && !(needsTarget && dearchiver.targetDir().empty()) &&
         !OneRunPerFile(dearchiver) && StartsDirectly(ExtractCommand(dearchiver, archive, name));
}

// How many of `words` (files, names) from `first` on one run takes, given
// `line`, the run's line with the first of them alone: as many as the room
// for arguments holds, of which a wrapper may want two thirds for the words
// it makes of them (tar's -C FOLDER --add-file=NAME, unzip's escapes).
size_t WordsThatFit(const std::string& line, const std::vector<std::string>& words, size_t first) {
  constexpr size_t kShareForWords = 3;
  const size_t room = os::ArgumentRoom(dialogs::ChildEnvironment()) / kShareForWords;
  size_t used = 0;
  if (const auto start = os::DirectArguments(dialogs::ChildEnvironment(), line))
    for (const std::string& word : start->argv) used += os::ArgumentBytes(word);
  size_t count = 1;
  while (first + count < words.size() && used + os::ArgumentBytes(words[first + count]) <= room)
    used += os::ArgumentBytes(words[first + count++]);
  return count;
}

}  // namespace

void RunArchive() {
  ShellState& state = State();
  if (state.SelectedFiles.empty()) {
    dialogs::MessageBox("No Files Selected to Process", " ERROR");
    dialogs::ClearTopLine();
    return;
  }
  if (state.ArchiveName.empty()) {
    dialogs::WriteTopLine(" Select file name for Archive...");
    AskArchiveName(state.ArchiveName);
    dialogs::ClearTopLine();
  }
  dialogs::WriteTopLine(" Archive Program Running Please Wait...");
  const config::ToolConfig& archiver = config::LoadedConfigs()[config::tkArchive];
  OpenRunBox(archiver);
  const std::vector<std::string>& files = state.SelectedFiles;
  BatchPlan plan{
      .count = files.size(),
      .run =
          [&](const std::vector<size_t>& items) {
            const std::string& file = files[items.front()];
            return BatchRun{ArchiveCommand(archiver, state.ArchiveName, ItemsOf(files, items)),
                            ToolSubject(archiver, file),
                            " File Compression in Progress...File:" + file,
                            GuardArchive(ArchiveFileOf(archiver, state.ArchiveName))};
          },
  };
  // What the runs made is read back, where the family's archives can be,
  // before a file is taken as archived: once the runs are over, and, where
  // a run takes many files, after each run for the files it took.
  const ArchiverFamily* family = KnownArchiver(archiver);
  const auto readBack = [&](const std::vector<size_t>& items) {
    const std::vector<std::string> asked = ItemsOf(files, items);
    const ArchiveCheck check = CheckArchive(ArchiveFileOf(archiver, state.ArchiveName), asked);
    BatchReports reports;
    for (size_t i = 0; i < asked.size(); ++i)
      reports.push_back(CheckReport(archiver.programName(), check, i, asked[i]));
    return reports;
  };
  if (family && family->readBack) plan.check = readBack;
  if (TakesManyFiles(archiver, state.ArchiveName, files.front())) {
    plan.take = [&](size_t first) {
      return WordsThatFit(ArchiveCommand(archiver, state.ArchiveName, files[first]), files, first);
    };
    if (family->readBack) plan.account = readBack;
  }
  const BatchResult result = RunBatch(plan, kArchiveWindow, kArchiveBatch);
  dialogs::CloseBox();
  std::vector<std::string> archived;
  for (size_t i : result.done) archived.push_back(files[i]);
  const std::string archivePath = ArchivePath(archiver, state.ArchiveName);
  if (config::Defaults().keepLog() && !archived.empty()) WriteLog(archivePath, archived);
  if (archived.size() == files.size())
    state.DoneLine = ArchivedLine(files.size(), ArchiveFileOf(archiver, state.ArchiveName));
  state.SelectedFiles.clear();
  state.ArchiveName.clear();
  dialogs::ClearTopLine();
}

void RunUnarchive() {
  ShellState& state = State();
  SetDearchiverPath(config::LoadedConfigs()[config::tkUnarchive]);
  if (state.ArchiveName.empty()) {
    dialogs::MessageBox("No Archive file Selected to Process", " Error");
    dialogs::ClearTopLine();
    return;
  }
  std::optional<config::ToolConfig> reader = ArchiveReader(config::tkUnarchive, state.ArchiveName);
  if (!reader) {
    dialogs::ClearTopLine();
    return;
  }
  // A reader that cannot unpack the archive's method is followed by
  // another that reads it, when the user takes one, for what it left.
  std::vector<ExtractName> left = state.ExtractNames;
  const bool whole = left.empty();
  while (reader) {
    const config::ToolConfig dearchiver = *reader;
    reader.reset();
    SetDearchiverPath(dearchiver);
    dialogs::WriteTopLine("Un Archive Program Running Please Wait...");
    OpenRunBox(dearchiver);
    dialogs::WriteBottomLine(" File DeCompression in Progress...File:" + state.ArchiveName);
    bool method = false;
    if (whole) {
      os::RunOutcome ended;
      if (dialogs::RunCommandInWindowAndWait(ArchiveToTargetCommand(dearchiver, state.ArchiveName),
                                             kUnarchiveWindow,
                                             ToolSubject(dearchiver, state.ArchiveName), &ended))
        state.DoneLine = DearchivedLine(state.ArchiveName, dearchiver.targetDir());
      method = CannotUnpackMethod(dearchiver, ended);
    } else {
      // A name picked from the members goes to the tool spelt as it takes it.
      const ArchiveType type = ArchiveTypeOfFile(state.ArchiveName);
      std::vector<std::string> names;
      for (const ExtractName& n : left)
        names.push_back(n.stored ? MemberNameFor(dearchiver, type, n.name) : n.name);
      const std::string bottomLine = " File DeCompression in Progress...File:" + state.ArchiveName;
      const bool mark = ManyNamesOf(dearchiver) == ManyNames::kAfterMark;
      BatchPlan plan{
          .count = names.size(),
          .run =
              [&](const std::vector<size_t>& items) {
                const std::vector<std::string> taken = ItemsOf(names, items);
                return BatchRun{ExtractCommand(dearchiver, state.ArchiveName, taken, mark),
                                ToolSubject(dearchiver, taken.front()), bottomLine};
              },
      };
      // A run of many names that fails goes again in smaller runs, down to
      // one name, whose failure is reported: the tool's status is all
      // there is to tell which names came out.
      if (TakesManyNames(dearchiver, state.ArchiveName, names.front()))
        plan.take = [&](size_t first) {
          return WordsThatFit(ExtractCommand(dearchiver, state.ArchiveName, names[first]), names,
                              first);
        };
      const BatchResult result = RunBatch(plan, kExtractWindow, kExtractBatch);
      if (result.done.size() == names.size())
        state.DoneLine =
            NamesDearchivedLine(names.size(), state.ArchiveName, dearchiver.targetDir());
      std::vector<ExtractName> again;
      for (const FailedRun& failed : result.failedRuns)
        if (CannotUnpackMethod(dearchiver, failed.outcome)) again.push_back(left[failed.item]);
      method = !again.empty();
      left = std::move(again);
    }
    dialogs::CloseBox();
    if (method) reader = ReaderOfItsMethod(config::tkUnarchive, state.ArchiveName, dearchiver);
  }
  state.ExtractNames.clear();
  state.ArchiveName.clear();
  dialogs::ClearTopLine();
}

}  // namespace shell
