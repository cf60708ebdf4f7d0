#include "help/host_tool_help.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "help/help_box.h"
#include "os/command.h"
#include "os/files.h"
#include "os/program_output.h"
#include "screen/text_columns.h"
#include "terminal/console.h"
#include "toolkit/text_browser.h"

namespace help {
namespace {

// Usage texts are a few kilobytes and come at once; these only bound a
// tool that floods or hangs.
constexpr uint64_t kMaxUsageBytes = 1 << 20;
constexpr int kTimeLimitMs = 5000;
constexpr size_t kBrowserBuffer = 64 * 1024;

// Below the screen's top line, which stays in sight, and with its frame
// above the bottom line (on row 24 of 25); on a screen of more rows it
// grows into them.
constexpr int kBoxTop = 3, kBoxBottom = 23;
constexpr screen::Anchors kGrowsDown{screen::Edge::Centre, screen::Edge::Start,
                                     screen::Edge::Centre, screen::Edge::End};
constexpr std::string_view kKeysLine =
    "Arrows, PgUp, PgDn, Home, End: move     Enter, Space, Esc: back";
constexpr std::string_view kNotice = " Notice ";

// The usage text is kept, while it is shown, in a file made beside this name
// in the temporary directory and never put in place, so nothing of it is
// left afterwards, whatever ends the program.
std::string ScratchTarget() {
  return (std::filesystem::temp_directory_path() / "jevo-usage").string();
}

std::string CommandText(const HostTool& tool) {
  std::string text(tool.program);
  for (std::string_view argument : tool.helpArguments) (text += ' ') += argument;
  return text;
}

void Note(const os::NewFileBeside& file, std::string_view text) {
  const std::string line = "\n(" + std::string(text) + ")\n";
  [[maybe_unused]] const bool written =
      os::WriteFully(file.fd(), line, ::lseek(file.fd(), 0, SEEK_END));
}

// Lines longer than the box is wide are folded at blanks, so that all of a
// usage text can be read by moving up and down; tabs become the blanks they
// stand for.
void FoldLines(const os::NewFileBeside& file, size_t columns) {
  std::vector<uint8_t> bytes;
  if (!os::ReadToEnd(file.fd(), 0, bytes)) return;
  std::string folded, line;
  auto flush = [&] {
    for (const std::string& piece : screen::FoldAtBlanks(line, columns)) (folded += piece) += '\n';
    line.clear();
  };
  for (uint8_t byte : bytes) {
    if (byte == '\n') {
      flush();
    } else if (byte == '\t') {
      line.append(8 - size_t(screen::TextColumns(line)) % 8, ' ');
    } else {
      line += char(byte);
    }
  }
  if (!line.empty()) flush();
  if (::ftruncate(file.fd(), 0) == 0) {
    [[maybe_unused]] const bool written = os::WriteFully(file.fd(), folded, 0);
  }
}

// The text in the help box, the keys that move through it on its last row.
void Browse(const HostTool& tool, const os::NewFileBeside& file) {
  terminal::Console& console = terminal::TheConsole();
  const screen::Rect interior = OpenHelpBox(CommandText(tool), kBoxTop, kBoxBottom, kGrowsDown);
  FoldLines(file, size_t(interior.width() - 1));
  dialogs::SetTopBoxContents(
      [](const screen::Rect& in) { WriteCentred(in, in.height(), kKeysLine); });
  toolkit::BrowserHooks hooks;
  hooks.error = &dialogs::ReportFileError;
  const toolkit::BrowserColours colours{kHelpTextAttr, 0x07, 0x07, 0x07};
  // The text above the keys line, one blank row between them.
  const toolkit::Window& box = dialogs::TopBox();
  const toolkit::Placement text([&box](const screen::Screen&) {
    const screen::Rect& in = box.interior();
    return screen::Rect{in.x1 + 1, in.y1, in.x2, in.y2 - 2};
  });
  auto browser = toolkit::TextBrowser::Create(console, text, toolkit::WindowLook{}, colours,
                                              kBrowserBuffer, std::move(hooks));
  if (browser && browser->open(file.path()) == 0) {
    // Closed as every help screen is, but by keys that do not move.
    browser->keys().bind(terminal::kbEnter, toolkit::BrowserCommand::Quit);
    browser->keys().bind(terminal::kbSpace, toolkit::BrowserCommand::Quit);
    browser->run();
  }
  browser.reset();
  dialogs::CloseBox();
}

}  // namespace

const std::vector<HostTool>& HostTools() {
  static const std::vector<HostTool> tools = {
      // Without arguments zip would archive its standard input.
      {"zip", {"-h"}},
      {"unzip", {"-h"}},
      {"7z", {"--help"}},
      // lha reads an archive named --help from its standard input; it
      // shows its usage when given nothing.
      {"lha", {}},
      // The whole help; without it arj shows a short one.
      {"arj", {"-?"}},
      // arc has no help option: its usage comes without a command.
      {"arc", {}},
      {"clamscan", {"--help"}},
      {"gzexe", {"--help"}},
  };
  return tools;
}

void ShowHostToolHelp(const HostTool& tool) {
  const std::string toolsPath = dialogs::ToolsPath(config::Defaults().programDir());
  const std::string program = os::FindProgram(toolsPath, std::string(tool.program));
  if (program.empty()) {
    dialogs::MessageBox(std::string(tool.program) + " is not installed", kNotice);
    return;
  }
  const os::NewFileBeside output(ScratchTarget());
  if (!output) {
    dialogs::MessageBox(
        std::string("Cannot make a file for the help text: ") + std::strerror(errno), " ERROR ");
    return;
  }
  std::vector<std::string> argv{program};
  for (std::string_view argument : tool.helpArguments) argv.emplace_back(argument);
  os::Environment environment = os::Environment::OfThisProcess();
  environment.set("PATH", toolsPath);
  const os::OutputRun run =
      os::RunForOutput(argv, environment, output.fd(), kMaxUsageBytes, kTimeLimitMs);
  if (run.end == os::OutputRun::End::NotStarted) {
    dialogs::MessageBox("Cannot run " + program + ": " + std::strerror(run.execError), " ERROR ");
    return;
  }
  const off_t size = ::lseek(output.fd(), 0, SEEK_END);
  if (size <= 0 && run.end == os::OutputRun::End::Ended) {
    dialogs::MessageBox(std::string(tool.program) + " printed no help", kNotice);
    return;
  }
  if (run.end == os::OutputRun::End::TimedOut)
    Note(output, std::string(tool.program) + " did not end and was stopped");
  else if (uint64_t(size) >= kMaxUsageBytes)
    Note(output, "the rest of what " + std::string(tool.program) + " printed is left out");
  Browse(tool, output);
}

}  // namespace help
