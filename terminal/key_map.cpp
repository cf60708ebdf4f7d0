/*
 * Maps keys to commands through a list searched from the front. bind keeps one entry per key, so
 * the first match in lookup is the only one, and an unbound key gives Command::None.
 */
#include "terminal/key_map.h"

#include <algorithm>

namespace terminal {

KeyMap::KeyMap(std::initializer_list<Binding> bindings) {
  // Going through bind means that a key listed twice keeps its later command.
  for (const Binding& b : bindings) bind(b.first, b.second);
}

void KeyMap::bind(Key key, Command command) {
  const auto it = std::find_if(bindings_.begin(), bindings_.end(),
                               [&](const Binding& b) { return b.first == key; });
  if (it != bindings_.end()) {
    it->second = command;
  } else {
    bindings_.emplace_back(key, command);
  }
}

Command KeyMap::lookup(Key key) const {
  for (const Binding& b : bindings_)
    if (b.first == key) return b.second;
  return Command::None;
}

void KeyMap::requestHelp(ComponentKind kind, uint16_t index) const {
  // Without a hook the request does nothing.
  if (helpHook_) helpHook_(kind, index);
}

KeyMap StandardKeys() {
  return {
      {kbEnter, Command::Select}, {kbEsc, Command::Cancel},    {kbF1, Command::Help},
      {kbUp, Command::Up},        {kbDown, Command::Down},     {kbLeft, Command::Left},
      {kbRight, Command::Right},  {kbHome, Command::Home},     {kbEnd, Command::End},
      {kbPgUp, Command::PageUp},  {kbPgDn, Command::PageDown},
  };
}

}  // namespace terminal
