/*
 * Tests how boxes designed for a screen of 80 x 25 are placed on screens of other sizes.
 * PlaceOnScreen is tried on whole boxes from a table, and Follow on parts of a box that has grown
 * or only moved. Coordinates count from 1, and both corners belong to the box.
 */
#include "screen/placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace screen {

// Stands outside the unnamed namespace so that gtest finds it through the type of its argument and
// prints a Rect as 20,9..60,16.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.x1 << "," << r.y1 << ".." << r.x2 << "," << r.y2;
}

namespace {

constexpr Anchors kSubMenu = kFromTopLeft;
// The edges are given as left, top, right, bottom. At 132 columns, 52 more than designed, Centre
// adds half of them (40 to 66) and End all (80 to 132).
constexpr Anchors kRightHalf{Edge::Centre, Edge::Start, Edge::End, Edge::End};
constexpr Anchors kLastRow{Edge::Start, Edge::End, Edge::End, Edge::End};

TEST(PlaceOnScreen, EveryBoxFollowsTheScreenByItsAnchors) {
  struct Case {
    const char* what;
    Rect designed;
    Anchors anchors;
    int width, height;
    Rect placed;
  };
  // A centred box shifts by half the difference, rounded down for columns and up for rows: 40 rows
  // are 15 more, so it goes down 8; 24 rows are 1 fewer, so it stays.
  const Case cases[] = {
      {"80 x 25 is the picture as given", {20, 9, 60, 16}, kCentred, 80, 25, {20, 9, 60, 16}},
      {"at 80 x 24 a box stays", {20, 9, 60, 16}, kCentred, 80, 24, {20, 9, 60, 16}},
      {"a box keeps its offset from the centre",
       {20, 9, 60, 16},
       kCentred,
       120,
       40,
       {40, 17, 80, 24}},
      {"an odd extra column goes right, an odd extra row down",
       {20, 9, 60, 16},
       kCentred,
       81,
       26,
       {20, 10, 60, 17}},
      {"on 23 rows a box moves up one row", {20, 9, 60, 16}, kCentred, 80, 23, {20, 8, 60, 15}},
      {"a box that would stick out is moved back onto the screen",
       {2, 1, 79, 22},
       kCentred,
       80,
       23,
       {2, 1, 79, 22}},
      {"a sub-menu stays under its bar entry", {8, 2, 33, 9}, kSubMenu, 132, 43, {8, 2, 33, 9}},
      {"a list grows into every extra row and column",
       {9, 3, 71, 16},
       kGrowing,
       132,
       43,
       {9, 3, 123, 34}},
      {"lists side by side share the extra columns",
       {40, 3, 80, 23},
       kRightHalf,
       132,
       43,
       {66, 3, 132, 41}},
      {"at 80 x 24 only the free row above the bottom line gives way",
       {1, 3, 39, 23},
       kGrowing,
       80,
       24,
       {1, 3, 39, 23}},
      {"at 80 x 23 a list gives up a row", {1, 3, 39, 23}, kGrowing, 80, 23, {1, 3, 39, 22}},
      {"a box reaching row 24 gives up that row at 80 x 24",
       {1, 2, 80, 24},
       kGrowing,
       80,
       24,
       {1, 2, 80, 23}},
      {"the bottom line stays the last row", {1, 25, 80, 25}, kLastRow, 80, 23, {1, 23, 80, 23}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceOnScreen(c.designed, c.anchors, c.width, c.height), c.placed) << c.what;
}

TEST(Follow, APartMovesWithItsBoxAndTakesItsShareOfTheGrowth) {
  const Rect boxDesigned{17, 5, 63, 19}, box{17, 5, 115, 37};  // 52 columns, 18 rows more
  // The right edge takes half of the 52 columns, 32 to 58, and the bottom all 18 rows, 19 to 37.
  EXPECT_EQ(Follow({18, 11, 32, 19}, {Edge::Start, Edge::Start, Edge::Centre, Edge::End},
                   boxDesigned, box),
            (Rect{18, 11, 58, 37}));
  // With both side edges at End the part keeps its width and moves right by 52.
  EXPECT_EQ(
      Follow({54, 11, 61, 11}, {Edge::End, Edge::Start, Edge::End, Edge::Start}, boxDesigned, box),
      (Rect{106, 11, 113, 11}));
  // A box that only moved takes its parts with it.
  EXPECT_EQ(Follow({18, 11, 32, 19}, kGrowing, boxDesigned, {37, 13, 83, 27}),
            (Rect{38, 19, 52, 27}));
}

}  // namespace
}  // namespace screen
