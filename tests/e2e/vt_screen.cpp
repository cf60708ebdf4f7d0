// Reads what a program wrote to a terminal of COLS x ROWS from standard
// input and tells what the screen shows then: with ROW COL TEXT, exits with
// 0 when TEXT stands at that row and column (from 1) and with 1 otherwise,
// the screen on standard error; without, prints the screen.
// Usage: vt_screen COLS ROWS [ROW COL TEXT] < bytes

#include <unistd.h>
#include <vterm.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/utf8.h"

namespace {

// Row `row` (from 0) from column `col` on, one character per cell.
std::string RowText(VTermScreen* screen, int row, int col, int cols) {
  std::string text;
  for (; col < cols; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
    if (cell.chars[0] == uint32_t(-1)) continue;  // the right half of a wide character
    os::AppendUtf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6) {
    std::fputs("usage: vt_screen COLS ROWS [ROW COL TEXT] < bytes\n", stderr);
    return 2;
  }
  const int cols = std::atoi(argv[1]), rows = std::atoi(argv[2]);
  VTerm* vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  char buffer[65536];
  for (ssize_t n; (n = read(0, buffer, sizeof buffer)) > 0;)
    vterm_input_write(vt, buffer, size_t(n));

  std::string picture;
  for (int row = 0; row < rows; ++row) picture += RowText(screen, row, 0, cols) + "\n";
  if (argc == 3) {
    std::fputs(picture.c_str(), stdout);
    return 0;
  }
  const int row = std::atoi(argv[3]) - 1, col = std::atoi(argv[4]) - 1;
  const std::string text = argv[5];
  const bool there = row >= 0 && row < rows && col >= 0 && col < cols &&
                     RowText(screen, row, col, cols).starts_with(text);
  if (!there)
    std::fprintf(stderr, "not at row %d column %d: %s\n%s", row + 1, col + 1, text.c_str(),
                 picture.c_str());
  vterm_free(vt);
  return there ? 0 : 1;
}
