#include "screen/placement.h"

#include <algorithm>

namespace screen {
namespace {

int FloorHalf(int n) {
  return n >= 0 ? n / 2 : -((1 - n) / 2);
}

int CeilHalf(int n) {
  return -FloorHalf(-n);
}

// How far an edge of each kind moves: `shift` with the parent, `half` and
// `growth` more for Centre and End.
int Moved(Edge edge, int shift, int half, int growth) {
  switch (edge) {
    case Edge::Start:
      return shift;
    case Edge::Centre:
      return shift + half;
    case Edge::End:
      return shift + growth;
  }
  return shift;
}

// The shifts of a rectangle's edges, columns and rows.
Rect Shifted(const Rect& r, Anchors a, int dx, int dy, int dw, int dh, int endDh) {
  const int halfW = FloorHalf(dw), halfH = CeilHalf(dh);
  return {r.x1 + Moved(a.left, dx, halfW, dw), r.y1 + Moved(a.top, dy, halfH, endDh),
          r.x2 + Moved(a.right, dx, halfW, dw), r.y2 + Moved(a.bottom, dy, halfH, endDh)};
}

// Moves r back inside 1..limit, as far as it sticks out (its start first).
void Pull(int& from, int& to, int limit) {
  if (to > limit) from -= to - limit, to = limit;
  if (from < 1) to += 1 - from, from = 1;
}

}  // namespace

Rect Follow(const Rect& designed, Anchors anchors, const Rect& parentDesigned, const Rect& parent) {
  const int dh = parent.height() - parentDesigned.height();
  return Shifted(designed, anchors, parent.x1 - parentDesigned.x1, parent.y1 - parentDesigned.y1,
                 parent.width() - parentDesigned.width(), dh, dh);
}

Rect PlaceOnScreen(const Rect& designed, Anchors anchors, int width, int height) {
  const int dh = height - kDesignHeight;
  // Below 25 rows the last rows of a box give way only where they must.
  const int endDh = dh >= 0 ? dh : std::max(dh, std::min(0, height - 1 - designed.y2));
  Rect r = Shifted(designed, anchors, 0, 0, width - kDesignWidth, dh, endDh);
  Pull(r.x1, r.x2, width);
  Pull(r.y1, r.y2, height);
  return r;
}

}  // namespace screen
