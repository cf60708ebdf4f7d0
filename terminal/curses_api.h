#pragma once

// ncurses, for the files of this layer that talk to it. Its headers declare
// the terminal state as `struct screen` at global scope, which would clash
// with the screen layer's namespace; the tag is renamed while they are read.
// The library is C, so the tag is part of no symbol it exports.
#define screen ncurses_screen
#include <ncursesw/curses.h>
#undef screen
#undef timeout  // a curses macro; KeyDecoder has a method of that name
