/*
 * Holds the colour table as five sets, each mapping screen roles to a pair of attribute bytes, the
 * first for a colour display and the second for a monochrome one. In a byte the high digit is the
 * background and the low digit the foreground, so 0x1E is yellow on blue. Each set is built
 * through Make on the first call of its function and handed out by const reference, so callers
 * share one object that lasts until the program ends.
 */
#include "dialogs/colours.h"

#include <initializer_list>
#include <utility>

namespace dialogs {
namespace {

using screen::ColourPair;
using screen::ColourSet;
using screen::Role;

// Roles not in the list keep the value a new ColourSet gives them; a role listed twice ends with
// its later pair.
ColourSet Make(std::initializer_list<std::pair<Role, ColourPair>> pairs) {
  ColourSet set;
  for (const auto& [role, pair] : pairs) set[role] = pair;
  return set;
}

}  // namespace

// Names five roles only, with no pairs of its own for lists, fields or buttons.
const ColourSet& PlainColours() {
  static const ColourSet set = Make({
      {Role::Text, {0x0F, 0x07}},
      {Role::AltText, {0x0F, 0x07}},
      {Role::Frame, {0x17, 0x07}},
      {Role::Title, {0x3F, 0x70}},
      {Role::Shadow, {0x01, 0x0F}},
  });
  return set;
}

// Letters and marked items keep the background of what they lie in, so only the foreground
// changes: HighlightLetter 0x1E in Highlight 0x1F, SelectLetter 0x3E in Text 0x30. Changing one
// background means changing the other; the same holds in the blue and grey sets.
const ColourSet& CyanColours() {
  static const ColourSet set = Make({
      {Role::Text, {0x30, 0x07}},
      {Role::AltText, {0x30, 0x07}},
      {Role::Frame, {0x30, 0x07}},
      {Role::Title, {0x3F, 0x70}},
      {Role::Shadow, {0x01, 0x0F}},
      {Role::Highlight, {0x1F, 0x70}},
      {Role::SelectLetter, {0x3E, 0x0F}},
      {Role::HighlightLetter, {0x1E, 0x78}},
      {Role::Separator, {0x30, 0x07}},
      {Role::Disabled, {0x38, 0x07}},
      {Role::Prompt, {0x30, 0x07}},
      {Role::SelectedPrompt, {0x3F, 0x0F}},
      {Role::Field, {0x1F, 0x70}},
      {Role::SelectedField, {0x1E, 0x70}},
      {Role::ProtectedField, {0x30, 0x07}},
      {Role::ScrollBar, {0x13, 0x07}},
      {Role::Slider, {0x13, 0x0F}},
      {Role::ListItem, {0x30, 0x07}},
      {Role::SelectedItem, {0x1F, 0x70}},
      {Role::MarkedItem, {0x3E, 0x0F}},
      {Role::SelectedMarkedItem, {0x1E, 0x78}},
      {Role::Header, {0x3F, 0x0F}},
      {Role::HelpText, {0x30, 0x07}},
      {Role::Hotkey, {0x3E, 0x0F}},
      {Role::DirectoryItem, {0x3F, 0x0F}},
      {Role::Block, {0x1E, 0x70}},
  });
  return set;
}

// The reverse of the cyan set: rows are on blue and the selected one, 0x3F, is on cyan. Field is
// 0x07, on black, which sets it off from the blue around it.
const ColourSet& BlueColours() {
  static const ColourSet set = Make({
      {Role::Text, {0x1E, 0x0F}},
      {Role::AltText, {0x1E, 0x0F}},
      {Role::Frame, {0x13, 0x07}},
      {Role::Title, {0x3F, 0x70}},
      {Role::Shadow, {0x08, 0x0F}},
      {Role::Highlight, {0x3F, 0x70}},
      {Role::SelectLetter, {0x1F, 0x0F}},
      {Role::HighlightLetter, {0x3E, 0x78}},
      {Role::Separator, {0x13, 0x07}},
      {Role::Disabled, {0x17, 0x07}},
      {Role::Prompt, {0x1E, 0x0F}},
      {Role::SelectedPrompt, {0x1F, 0x0F}},
      {Role::Field, {0x07, 0x07}},
      {Role::SelectedField, {0x2F, 0x70}},
      {Role::ProtectedField, {0x17, 0x07}},
      {Role::ScrollBar, {0x13, 0x07}},
      {Role::Slider, {0x3B, 0x0F}},
      {Role::ListItem, {0x1E, 0x07}},
      {Role::SelectedItem, {0x3F, 0x70}},
      {Role::MarkedItem, {0x1F, 0x0F}},
      {Role::SelectedMarkedItem, {0x3E, 0x78}},
      {Role::Header, {0x1F, 0x0F}},
      {Role::HelpText, {0x1E, 0x07}},
      {Role::Hotkey, {0x1F, 0x0F}},
      {Role::DirectoryItem, {0x1B, 0x0F}},
      {Role::Block, {0x3E, 0x70}},
  });
  return set;
}

// Selection here is a black bar, 0x0F, in the light grey of 0x70.
const ColourSet& GreyColours() {
  static const ColourSet set = Make({
      {Role::Text, {0x70, 0x07}},
      {Role::AltText, {0x70, 0x07}},
      {Role::Frame, {0x70, 0x07}},
      {Role::Title, {0x7F, 0x70}},
      {Role::Shadow, {0x08, 0x0F}},
      {Role::Highlight, {0x0F, 0x70}},
      {Role::SelectLetter, {0x74, 0x0F}},
      {Role::HighlightLetter, {0x0E, 0x78}},
      {Role::Separator, {0x70, 0x07}},
      {Role::Disabled, {0x78, 0x07}},
      {Role::Prompt, {0x70, 0x07}},
      {Role::SelectedPrompt, {0x7F, 0x0F}},
      {Role::Field, {0x1F, 0x70}},
      {Role::SelectedField, {0x1F, 0x70}},
      {Role::ProtectedField, {0x78, 0x07}},
      {Role::ScrollBar, {0x78, 0x07}},
      {Role::Slider, {0x07, 0x0F}},
      {Role::ListItem, {0x70, 0x07}},
      {Role::SelectedItem, {0x0F, 0x70}},
      {Role::MarkedItem, {0x71, 0x0F}},
      {Role::SelectedMarkedItem, {0x0E, 0x78}},
      {Role::Header, {0x7F, 0x0F}},
      {Role::HelpText, {0x78, 0x07}},
      {Role::Hotkey, {0x74, 0x0F}},
      {Role::DirectoryItem, {0x71, 0x0F}},
      {Role::Block, {0x0F, 0x70}},
  });
  return set;
}

// DefaultButton differs from Button only in its foreground, 0x7F against 0x70, while
// SelectedButton, 0x1F, changes the background too. ButtonShadow takes the same pair as Frame.
const ColourSet& ButtonColours() {
  static const ColourSet set = Make({
      {Role::Text, {0x70, 0x07}},
      {Role::AltText, {0x70, 0x07}},
      {Role::Frame, {0x30, 0x07}},
      {Role::Title, {0x3F, 0x70}},
      {Role::Shadow, {0x01, 0x0F}},
      {Role::Button, {0x70, 0x07}},
      {Role::DefaultButton, {0x7F, 0x0F}},
      {Role::SelectedButton, {0x1F, 0x70}},
      {Role::ButtonShadow, {0x30, 0x07}},
      {Role::Hotkey, {0x74, 0x0F}},
  });
  return set;
}

}  // namespace dialogs
