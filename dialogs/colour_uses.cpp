#include "dialogs/colour_uses.h"

#include <utility>

#include "dialogs/colours.h"

namespace dialogs {
namespace {

using screen::Role;

// Roles shown together where the second stands out in the first, the most
// important first: what the user chooses by among plain entries (select
// letters, hot keys, marks) before the same on the highlighted one, and
// those before two kinds of entries and a frame's title.
constexpr std::pair<Role, Role> kStandingOut[] = {
    {Role::Text, Role::SelectLetter},
    {Role::Prompt, Role::Hotkey},
    {Role::Button, Role::Hotkey},
    {Role::ListItem, Role::MarkedItem},
    {Role::DirectoryItem, Role::MarkedItem},
    {Role::Highlight, Role::HighlightLetter},
    {Role::SelectedPrompt, Role::Hotkey},
    {Role::DefaultButton, Role::Hotkey},
    {Role::SelectedButton, Role::Hotkey},
    {Role::SelectedItem, Role::SelectedMarkedItem},
    {Role::ListItem, Role::DirectoryItem},
    {Role::Frame, Role::Title},
};

terminal::ColourUses Gather() {
  const screen::ColourSet* const sets[] = {&PlainColours(), &CyanColours(), &BlueColours(),
                                           &GreyColours(), &ButtonColours()};
  terminal::ColourUses uses;
  // The help lines' words between ^A and ^B marks, on every screen, and a
  // message above its "Press Enter.".
  uses.distinctions = {{kHelpLineText, kHelpLineBlank},
                       {kHelpLineText, kHelpLineMarkB},
                       {kMessageText, kPressEnterText}};
  for (const auto& [text, standingOut] : kStandingOut)
    for (const screen::ColourSet* set : sets)
      if ((*set)[text].colour != 0 && (*set)[standingOut].colour != 0)
        uses.distinctions.push_back({(*set)[text].colour, (*set)[standingOut].colour});
  uses.attributes = {kHelpLineBlank, kHelpLineText, kHelpLineMarkB, kMessageText, kPressEnterText};
  for (const screen::ColourSet* set : sets)
    for (const screen::ColourPair& pair : set->pairs)
      if (pair.colour != 0) uses.attributes.push_back(pair.colour);
  return uses;
}

}  // namespace

const terminal::ColourUses& ColoursInUse() {
  static const terminal::ColourUses uses = Gather();
  return uses;
}

}  // namespace dialogs
