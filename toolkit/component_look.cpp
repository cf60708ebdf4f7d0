/*
 * Turns a component's colour roles into the display attributes its window is drawn with; the short
 * form passes the program's console to the full one.
 */
#include "toolkit/component_look.h"

#include "terminal/console.h"

namespace toolkit {

WindowLook WindowLookOf(const terminal::Console& console, const ComponentLook& look) {
  WindowLook result;
  // Without a frame, a title or shadow that is set is dropped too.
  if (!look.frame) return result;
  result.frame = look.frame;
  result.frameAttr = console.attr(look.colours, screen::Role::Frame);
  result.titleAttr = console.attr(look.colours, screen::Role::Title);
  if (look.shadow) result.shadowAttr = console.attr(look.colours, screen::Role::Shadow);
  result.title = look.title;
  return result;
}

WindowLook WindowLookOf(const ComponentLook& look) {
  return WindowLookOf(terminal::TheConsole(), look);
}

}  // namespace toolkit
