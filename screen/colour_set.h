#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace screen {

// An attribute for a colour display and its monochrome alternative.
struct ColourPair {
  uint8_t colour = 0;
  uint8_t mono = 0;
};

// The roles of the 31 pairs of a colour set, in their fixed order.
enum class Role : int {
  Text,
  AltText,
  Frame,
  Title,
  Shadow,
  Highlight,        // the highlighted entry of a menu or list
  SelectLetter,     // a menu entry's select letter
  HighlightLetter,  // the select letter of the highlighted entry
  Separator,
  Disabled,
  Prompt,  // the label before a field
  SelectedPrompt,
  Field,          // an entry field while the cursor is elsewhere
  SelectedField,  // the field being edited
  ProtectedField,
  ScrollBar,
  Slider,
  ListItem,
  SelectedItem,
  MarkedItem,
  SelectedMarkedItem,
  Header,
  HelpText,
  Button,
  DefaultButton,
  SelectedButton,
  ButtonShadow,
  Hotkey,
  DirectoryItem,
  Block,  // a marked block in a text browser
  MouseCursor,
};
inline constexpr int kRoleCount = 31;

struct ColourSet {
  std::array<ColourPair, kRoleCount> pairs{};

  ColourPair& operator[](Role r) { return pairs[size_t(r)]; }
  const ColourPair& operator[](Role r) const { return pairs[size_t(r)]; }
};

}  // namespace screen
