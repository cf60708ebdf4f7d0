#include "shell/command_lines.h"

#include "os/shell_quote.h"

namespace shell {
namespace {

// The program as the configuration names it: its path joined to its name.
std::string Program(const config::ToolConfig& tool) {
  return tool.programPath() + tool.programName();
}

// A line that runs the configuration's program and the words after it. The
// program is one word, whatever its folder's name holds (blanks, quotes),
// so the line runs the very file the look for it before the run found. When
// the texts the user wrote hold nothing that makes more than one command of
// the line, the interpreter runs the program in its own place (exec): the
// program is then the child, and a signal that kills it is told as such.
std::string ToolLine(const config::ToolConfig& tool, const std::string& words) {
  const std::string written = tool.options() + tool.targetDir();
  const bool oneProgram =
      !Program(tool).empty() && written.find_first_of(";&|()`\n") == std::string::npos;
  return (oneProgram ? "exec " : "") + os::ShellQuote(Program(tool)) + " " + words;
}

// The archive an archive run is told of, its name spelt by `spell`: a full
// path (an archive chosen in "Select FileName") stands for itself, a typed
// name lies in the target directory.
std::string ArchiveIn(const config::ToolConfig& tool, std::string_view archiveName,
                      std::string (*spell)(std::string_view)) {
  const bool fullPath = !archiveName.empty() && archiveName.front() == '/';
  return (fullPath ? "" : tool.targetDir()) + spell(archiveName);
}

std::string AsItIs(std::string_view text) {
  return std::string(text);
}

}  // namespace

std::string ArchivePath(const config::ToolConfig& tool, std::string_view archiveName) {
  return ArchiveIn(tool, archiveName, AsItIs);
}

std::string ArchiveCommand(const config::ToolConfig& tool, std::string_view archiveName,
                           std::string_view file) {
  const std::string one(file);
  return ArchiveCommand(tool, archiveName, std::span(&one, 1));
}

std::string ArchiveCommand(const config::ToolConfig& tool, std::string_view archiveName,
                           std::span<const std::string> files) {
  // The target is command text as written; only the name is quoted.
  std::string archive = ArchiveIn(tool, archiveName, os::ShellQuote);
  // A name a tool would take for an option stands in its folder; among many
  // files the archive has a folder anyway, so that a wrapper tells it from a
  // key word.
  if ((archive.starts_with('-') || files.size() > 1) && !archive.empty() &&
      archive.find('/') == std::string::npos)
    archive = "./" + archive;
  std::string words = tool.options() + " " + archive;
  for (const std::string& file : files) words += " " + os::ShellQuote(file);
  return ToolLine(tool, words);
}

std::string ArchiveToTargetCommand(const config::ToolConfig& tool, std::string_view archive) {
  return ToolLine(tool, tool.options() + " " + os::ShellQuote(archive) + " " + tool.targetDir());
}

std::string ExtractCommand(const config::ToolConfig& tool, std::string_view archive,
                           std::string_view extractName) {
  const std::string one(extractName);
  return ExtractCommand(tool, archive, std::span(&one, 1), false);
}

std::string ExtractCommand(const config::ToolConfig& tool, std::string_view archive,
                           std::span<const std::string> names, bool markMany) {
  std::string line = ArchiveToTargetCommand(tool, archive);
  if (markMany && names.size() > 1) line += " --";
  for (const std::string& name : names) line += " " + os::ShellQuote(name);
  return line;
}

std::string ListingCommand(const config::ToolConfig& tool, std::string_view archive) {
  return ToolLine(tool, tool.options() + " " + os::ShellQuote(archive));
}

std::string ScanCommand(const config::ToolConfig& tool) {
  return ToolLine(tool, tool.targetDir() + " " + tool.options());
}

std::string CleanCommand(const config::ToolConfig& tool, std::string_view file,
                         std::string_view virusName) {
  const std::string subject = file.empty() ? tool.targetDir() : os::ShellQuote(file);
  return ToolLine(tool, subject + " " + os::ShellQuote(virusName) + " " + tool.options());
}

std::string ExeCompressionCommand(const config::ToolConfig& tool, std::string_view file,
                                  std::string_view newName) {
  return ToolLine(tool,
                  tool.options() + " " + os::ShellQuote(file) + " " + os::ShellQuote(newName));
}

dialogs::RunSubject ToolSubject(const config::ToolConfig& tool, std::string_view file) {
  return {.name = tool.programName(), .program = Program(tool), .file = std::string(file)};
}

}  // namespace shell
