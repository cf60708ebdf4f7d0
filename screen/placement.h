#pragma once

#include <cstdint>

#include "screen/geometry.h"

namespace screen {

// Every position of both programs is given for a screen of this size.
inline constexpr int kDesignWidth = 80, kDesignHeight = 25;
inline constexpr Rect kDesignScreen{1, 1, kDesignWidth, kDesignHeight};
// The least screen both programs work on: what the tallest box that keeps
// its size needs, the help screen of 18 lines, whose frame takes rows 1 to
// 22 above the bottom line. Lists and run windows give up rows to fit.
inline constexpr int kLeastWidth = 80, kLeastHeight = 23;

// How one edge of a box follows a screen (or a box around it) of another
// size than the one its position is given for.
enum class Edge : uint8_t {
  Start,   // keeps its distance from the first column or row
  Centre,  // keeps its offset from the centre: moves by half the extra
           // columns, rounded down as a centred box's columns are, or half
           // the extra rows, rounded up (so 24 rows place it as 25 do)
  End,     // keeps its distance from the last column or row
};

struct Anchors {
  Edge left, top, right, bottom;
  bool operator==(const Anchors&) const = default;
};

// Whether a box placed so keeps its size at every size of the screen.
constexpr bool KeepsSize(Anchors a) {
  return a.left == a.right && a.top == a.bottom;
}

// A box keeps its offset from the centre, and its size.
inline constexpr Anchors kCentred{Edge::Centre, Edge::Centre, Edge::Centre, Edge::Centre};
// Stays where it is from the top left: a sub-menu under its bar entry.
inline constexpr Anchors kFromTopLeft{Edge::Start, Edge::Start, Edge::Start, Edge::Start};
// Grows into every extra column and row, keeping its margins.
inline constexpr Anchors kGrowing{Edge::Start, Edge::Start, Edge::End, Edge::End};

// Where `designed`, a rectangle given for when its parent was
// `parentDesigned`, lies now that the parent is `parent`: each edge moves
// with the parent and then by none, half or all of the parent's growth.
Rect Follow(const Rect& designed, Anchors anchors, const Rect& parentDesigned, const Rect& parent);

// Where a box whose outer rectangle (its frame, not its shadow) is
// `designed` for 80 x 25 lies on a screen of width x height: it follows
// the screen, except that on fewer than 25 rows an edge of End moves up only
// as far as the box must to stay above the bottom line, so that the free
// row above that line gives way first; a box that would then stick out is
// moved back onto the screen.
Rect PlaceOnScreen(const Rect& designed, Anchors anchors, int width, int height);

}  // namespace screen
