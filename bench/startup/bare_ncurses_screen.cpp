// The reference: a bare ncurses program that draws one 80 x 25 screen in
// colours, as a full-screen program's first screen, and waits for a key.

#include <ncursesw/curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  for (short pair = 1; pair <= 8; ++pair) init_pair(pair, short(pair % 8), short((pair + 3) % 8));
  for (int y = 0; y < 25; ++y) {
    attrset(COLOR_PAIR(y % 8 + 1));
    for (int x = 0; x < 80; ++x) mvaddch(y, x, chtype('A' + (x + y) % 26));
  }
  attrset(COLOR_PAIR(1));
  mvaddstr(24, 0, "Reference screen drawn");
  refresh();
  getch();
  endwin();
  return 0;
}
