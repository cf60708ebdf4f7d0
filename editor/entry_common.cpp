/*
 * Holds what the entry screens share: one key map, the joining slash for directories, and the
 * message for a path that is too long.
 */
#include "editor/entry_common.h"

#include "dialogs/boxes.h"
#include "help/help.h"
#include "toolkit/entry_screen.h"

namespace editor {

const terminal::KeyMap& EntryKeys() {
  // Filled once, on the first call; later calls return the same map.
  static const terminal::KeyMap keys = [] {
    terminal::KeyMap map = toolkit::EntryScreenKeys();
    map.bind(terminal::kbF2, kSaveCommand);
    map.bind(terminal::kbF9, kMakeDefaultCommand);
    map.setHelpHook(&help::HelpRequestHandler);
    return map;
  }();
  return keys;
}

std::string WithFinalSlash(std::string_view path) {
  std::string result(path);
  // Emptiness is tested first because back() needs a character. "docs" becomes "docs/", while "C:"
  // stays.
  if (!result.empty() && result.back() != '/' && result.back() != ':') result += '/';
  return result;
}

void ReportPathTooLong(std::string_view path) {
  dialogs::FileMessageBox("Path too long for its field, not changed...", " ERROR ", path);
}

}  // namespace editor
