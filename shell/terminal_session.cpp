/*
 * Holds the one terminal state of the process: the opener and, from the first ShellConsole call
 * until CloseShellConsole, the console made with it. A later ShellConsole call opens a new one.
 */
#include "shell/terminal_session.h"

#include <cstdio>
#include <optional>

#include "os/runtime_error.h"

namespace shell {
namespace {

struct Terminal {
  TerminalOpener opener;
  std::optional<terminal::ConsoleScope> console;
};

Terminal& TheTerminal() {
  static Terminal terminal;
  return terminal;
}

}  // namespace

TerminalSession::TerminalSession(TerminalOpener opener) {
  TheTerminal().opener = std::move(opener);
}

TerminalSession::~TerminalSession() {
  CloseShellConsole();
  TheTerminal().opener = nullptr;
}

terminal::Console& ShellConsole() {
  Terminal& t = TheTerminal();
  if (!t.console) t.console.emplace(t.opener());
  return terminal::TheConsole();
}

void CloseShellConsole() {
  Terminal& t = TheTerminal();
  if (!t.console) return;
  // The console goes first, because its destructor still calls the backend; the clean-up then
  // restores the terminal.
  t.console.reset();
  // The terminal backend registered how to put the terminal back.
  os::RunCleanup();
}

void WriteConsoleLine(std::string_view line) {
  CloseShellConsole();
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace shell
