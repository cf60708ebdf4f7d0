#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "terminal/keys.h"

namespace terminal {

// What a key asks a component to do. Components handle the commands they
// know; any other command bound in their key map (a program's own key) is
// reported to the caller unchanged.
enum class Command : uint16_t {
  None,
  Select,  // choose the highlighted entry
  Cancel,  // leave the current level: a sub-menu closes, a list or menu ends
  Quit,    // leave the whole component at once
  Help,    // ask the help hook about the highlighted entry
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  // Numbers from here on are free for the programs' own commands.
  FirstUser = 0x100,
};

constexpr Command UserCommand(uint16_t n) {
  return Command(uint16_t(Command::FirstUser) + n);
}

// The kinds of component that ask for help; a help hook may treat each
// kind differently.
enum class ComponentKind {
  Menu,
  PickList,
  DirectoryList,
  Prompt,
  Viewer,
  EntryScreen,
};

// The help index a component passes when it has no entry to ask about.
inline constexpr uint16_t kNoHelpIndex = 0xFFFF;

// Keys bound to commands, and the hook that F1 (or whatever key is bound to
// Command::Help) calls with the component's kind and help index. Each
// component has its own copy, so a key a program adds stays with it.
class KeyMap {
 public:
  using Binding = std::pair<Key, Command>;
  using HelpHook = std::function<void(ComponentKind kind, uint16_t index)>;

  KeyMap() = default;
  KeyMap(std::initializer_list<Binding> bindings);

  // Binds a key, replacing its earlier binding.
  void bind(Key key, Command command);
  // Command::None for a key that is not bound.
  Command lookup(Key key) const;

  void setHelpHook(HelpHook hook) { helpHook_ = std::move(hook); }
  // Calls the help hook, if there is one.
  void requestHelp(ComponentKind kind, uint16_t index) const;

 private:
  std::vector<Binding> bindings_;
  HelpHook helpHook_;
};

// The keys every menu and list understands: arrows, Home, End, PgUp, PgDn,
// Enter to choose, Esc to cancel, F1 for help.
KeyMap StandardKeys();

}  // namespace terminal
