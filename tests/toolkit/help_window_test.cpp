/*
 * Takes one help line through show, draw and erase on a headless 20 by 5 screen, in colour and in
 * monochrome, and checks row 5 after each step.
 */
#include "toolkit/help_window.h"

#include <gtest/gtest.h>

#include "terminal/headless_backend.h"

namespace toolkit {
namespace {

TEST(HelpWindow, ShowsItsTextPaddedToItsWidthAndRestoresTheRowWhenErased) {
  for (bool mono : {false, true}) {
    terminal::HeadlessBackend term(20, 5, mono);
    terminal::ConsoleScope scope(term);
    screen::Screen& s = terminal::TheConsole().screen();
    // The dots and 0x30 differ from what the help line writes, so comparing with the copy shows
    // whether erase restored characters and attributes alike.
    s.fill(s.bounds(), U'.', 0x30);
    const screen::Screen before = s;
    HelpWindow line(5, 1, 20, {0x78, 0x07});
    line.show("kept for the draw");
    EXPECT_EQ(s.rowText(5), "....................");
    line.draw(terminal::TheConsole());
    EXPECT_EQ(s.rowText(5), "kept for the draw   ");
    line.show("a much longer text than fits");
    EXPECT_EQ(s.rowText(5), "a much longer text t");
    line.show("short");
    EXPECT_EQ(s.rowText(5), "short               ");
    EXPECT_EQ(s.at(20, 5).attr, mono ? 0x07 : 0x78);
    line.erase();
    EXPECT_EQ(s.cells(), before.cells());
    line.draw(terminal::TheConsole());
    EXPECT_EQ(s.rowText(5), "short               ");
  }
}

}  // namespace
}  // namespace toolkit
