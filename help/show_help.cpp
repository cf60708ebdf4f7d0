/*
 * Draws the help screens: the box is opened first, its interior comes back as a rectangle, and all
 * text is placed relative to that. ShowHelp holds the screen until a key is read, then closes the
 * box it opened.
 */
#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "help/help.h"
#include "help/help_box.h"
#include "help/help_topics.h"
#include "screen/text_columns.h"
#include "terminal/console.h"

namespace help {
namespace {

constexpr std::string_view kTitlePrefix = "Help On ";
constexpr std::string_view kDocumentationLine =
    "------------ Check Documentation For Further Information ------------";
constexpr std::string_view kPressAnyKey = "Press Any Key..";
constexpr int kLeftColumn = 3, kRightColumn = 78;

}  // namespace

screen::Rect OpenHelpBox(std::string_view title, int top, int bottom, screen::Anchors anchors) {
  std::string boxTitle(kTitlePrefix);
  boxTitle += title;
  dialogs::OpenBox(kLeftColumn, top, kRightColumn, bottom, dialogs::GreyColours(), boxTitle,
                   dialogs::BoxStyle::Framed, anchors);
  return dialogs::TopBoxInterior();
}

void WriteCentred(const screen::Rect& interior, int row, std::string_view text) {
  const int length = screen::TextColumns(text);
  // A 15-column text in an interior 74 wide starts 29 columns in; one wider than the interior
  // starts at its left edge instead of before it.
  const int x = interior.x1 + std::max(0, (interior.width() - length) / 2);
  terminal::TheConsole().screen().write(x, interior.y1 + row - 1, text, kHelpTextAttr, interior.x2);
}

void ShowHelp(uint16_t number) {
  const HelpTopic* topic = FindHelpTopic(number);
  // The table must list topic 0, since the result is dereferenced next.
  if (!topic) topic = FindHelpTopic(kMainMenuTopic);
  const int lines = int(topic->lines.size());
  const int top = topic->topRow;
  // Ten lines from row 5 give rows 5 to 16: the text and the two closing lines.
  const screen::Rect interior = OpenHelpBox(topic->title, top, top + lines + 1);
  terminal::Console& console = terminal::TheConsole();
  for (int i = 0; i < lines; ++i)
    console.screen().write(interior.x1 + 1, interior.y1 + i, topic->lines[size_t(i)], kHelpTextAttr,
                           interior.x2);
  WriteCentred(interior, lines + 1, kDocumentationLine);
  WriteCentred(interior, lines + 2, kPressAnyKey);
  console.readAnyKey();
  dialogs::CloseBox();
}

}  // namespace help
