#include "toolkit/component_look.h"

#include "terminal/console.h"

namespace toolkit {

WindowLook WindowLookOf(const Console& console, const ComponentLook& look) {
  WindowLook result;
  if (!look.frame) return result;
  result.frame = look.frame;
  result.frameAttr = console.attr(look.colours, Role::Frame);
  result.titleAttr = console.attr(look.colours, Role::Title);
  if (look.shadow) result.shadowAttr = console.attr(look.colours, Role::Shadow);
  result.title = look.title;
  return result;
}

WindowLook WindowLookOf(const ComponentLook& look) {
  return WindowLookOf(TheConsole(), look);
}

}  // namespace toolkit
