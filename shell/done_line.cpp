#include "shell/done_line.h"

#include <algorithm>
#include <vector>

#include "dialogs/screen_lines.h"
#include "dialogs/text.h"
#include "screen/text_columns.h"
#include "shell/shell_state.h"
#include "terminal/console.h"

namespace shell {
namespace {

// A piece of the line: words, or a path that may be shortened.
struct Piece {
  std::string text;
  bool path = false;
};

// The pieces joined on the top line; where they do not fit, the paths share
// the room the words leave, a short one leaving the rest of its share to a
// longer one. A path shows its control characters written out.
std::string Fitted(std::vector<Piece> pieces) {
  int room = terminal::TheConsole().width() - 1;
  std::vector<Piece*> paths;
  for (Piece& piece : pieces) {
    if (piece.path) {
      piece.text = dialogs::EscapeControls(piece.text);
      paths.push_back(&piece);
    } else {
      room -= screen::TextColumns(piece.text);
    }
  }
  // The shortest first: each takes what it needs of an even share of what
  // is left.
  std::sort(paths.begin(), paths.end(), [](const Piece* a, const Piece* b) {
    return screen::TextColumns(a->text) < screen::TextColumns(b->text);
  });
  for (size_t i = 0; i < paths.size(); ++i) {
    const int share = std::max(8, room / int(paths.size() - i));
    paths[i]->text = dialogs::ShortenForDisplay(paths[i]->text, size_t(share));
    room -= screen::TextColumns(paths[i]->text);
  }
  std::string line;
  for (const Piece& piece : pieces) line += piece.text;
  return line;
}

std::string Files(size_t count) {
  return std::to_string(count) + (count == 1 ? " file" : " files");
}

}  // namespace

std::string ArchivedLine(size_t files, std::string_view archive) {
  return Fitted({{Files(files) + " archived into "}, {std::string(archive), true}});
}

std::string DearchivedLine(std::string_view archive, std::string_view target) {
  if (target.empty()) return Fitted({{std::string(archive), true}, {" de-archived"}});
  return Fitted(
      {{std::string(archive), true}, {" de-archived into "}, {std::string(target), true}});
}

std::string NamesDearchivedLine(size_t names, std::string_view archive, std::string_view target) {
  std::vector<Piece> pieces = {{Files(names) + " de-archived from "}, {std::string(archive), true}};
  if (!target.empty()) {
    pieces.push_back({" into "});
    pieces.push_back({std::string(target), true});
  }
  return Fitted(std::move(pieces));
}

void ShowDoneLine() {
  std::string& line = State().DoneLine;
  if (line.empty()) return;
  const std::string shown = std::move(line);
  line.clear();
  dialogs::TopLineUntilKey(shown);
}

}  // namespace shell
