/*
 * Runs a directory list whose files can be marked, and turns keys and pointer areas into actions.
 * Binding stores a function in `actions_` and gives the list a user command whose number is its
 * index; when the list reports that command, handle() looks the function up again. A caller writes
 * the help lines, calls open(), and calls run() if that succeeded.
 */
#include "shell/marked_file_screen.h"

#include "dialogs/boxes.h"
#include "dialogs/screen_lines.h"
#include "help/help.h"
#include "os/files.h"
#include "shell/change_directory.h"

namespace shell {

// `setup` is moved from first, so the list is built from `setup_`, which the class declares before
// it. The actions below capture `this`: the object must stay at its address.
MarkedFileScreen::MarkedFileScreen(std::string_view mask, Setup setup)
    : mask_(mask), setup_(std::move(setup)), list_(setup_.placement, setup_.look, setup_.source) {
  bind(terminal::kbF3, [this] { list_.markAll(); });
  bind(terminal::kbF4, [this] { list_.unmarkAll(); });
  // A source without drives, such as an archive's members, leaves Ctrl-D unbound.
  if (setup_.source.drives) bind(terminal::kbCtrlD, [this] { changeDirectory(); });
  list_.keyMap().setHelpHook(help::HelpRequestHandler);
  list_.setHelpIndex(setup_.helpTopic);
  list_.setErrorHook(dialogs::ReportMenuError);
}

// Actions are appended and not removed, so a command's number stays valid for the life of the
// screen.
terminal::Command MarkedFileScreen::addAction(std::function<void()> action) {
  actions_.push_back(std::move(action));
  return terminal::UserCommand(uint16_t(actions_.size() - 1));
}

void MarkedFileScreen::bind(terminal::Key key, std::function<void()> action) {
  list_.keyMap().bind(key, addAction(std::move(action)));
}

void MarkedFileScreen::bindArea(std::function<screen::Rect()> area, std::function<void()> action) {
  list_.bindArea(std::move(area), addAction(std::move(action)));
}

std::vector<std::string> MarkedFileScreen::markedPaths() const {
  std::vector<std::string> paths;
  const std::vector<size_t> marked = list_.markedEntries();
  paths.reserve(marked.size());
  for (size_t i : marked) paths.push_back(list_.fullPath(i));
  return paths;
}

void MarkedFileScreen::writeLines() const {
  dialogs::WriteTopLine(setup_.topLine);
  dialogs::WriteBottomLine(setup_.bottomLine);
}

bool MarkedFileScreen::open() {
  const std::string folder = setup_.folder.empty() ? os::CurrentDirectory() : setup_.folder;
  if (!list_.read(folder, mask_, setup_.attributeFilter)) return false;
  list_.draw();
  return true;
}

void MarkedFileScreen::run() {
  while (handle(list_.process())) {
  }
  list_.erase();
  dialogs::ClearTopLine();
}

bool MarkedFileScreen::handle(const toolkit::PickReport& report) {
  switch (report.kind) {
    case toolkit::PickReport::Kind::Cancel:
      return false;
    case toolkit::PickReport::Kind::Select:  // Enter on a file
      if (setup_.enter) {
        setup_.enter(report.index);
      } else {
        list_.toggleMark(report.index);
      }
      return true;
    case toolkit::PickReport::Kind::Command:
      break;
  }
  // The subtraction is unsigned: a command below the user range wraps to a huge number, fails the
  // test and is ignored. F3 has action 0 and F4 action 1, so UserCommand(1) clears the marks.
  const size_t action =
      size_t(uint16_t(report.command)) - size_t(uint16_t(terminal::UserCommand(0)));
  if (action < actions_.size()) actions_[action]();
  return true;
}

void MarkedFileScreen::changeDirectory() {
  dialogs::ClearTopLine();
  dialogs::ClearBottomLine();
  if (aroundTree_.before) aroundTree_.before();
  ChangeDirectory();
  // The directory that is current now, whether or not the change worked.
  list_.read(os::CurrentDirectory(), mask_, setup_.attributeFilterAfterChange);
  writeLines();
  if (aroundTree_.after) aroundTree_.after();
}

}  // namespace shell
