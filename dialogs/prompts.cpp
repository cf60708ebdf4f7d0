#include "dialogs/prompts.h"

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/text.h"
#include "os/drives.h"
#include "screen/text_columns.h"
#include "terminal/console.h"

namespace dialogs {
namespace {

using screen::Role;
using terminal::TheConsole;
using toolkit::EditEnd;
using toolkit::LineEditor;

// Interior rows of the centred prompt boxes.
constexpr int kPromptTop = 10, kPromptBottom = 12;
// Extra width of the one-character prompt boxes beside their text.
constexpr int kOneCharacterExtra = 8;
// Extra width of the text prompt box beside its prompt and field.
constexpr int kStringExtra = 4;
constexpr size_t kStringCapacity = 80;

// Opens the centred grey box of a prompt whose line is `length` cells plus
// `extra`; returns the field placed at interior row 2, column 2.
toolkit::FieldSpec OpenPromptBox(std::string_view prompt, int extra) {
  const Columns cols = CenteredColumns(screen::TextColumns(prompt), extra);
  OpenBox(cols.x1, kPromptTop, cols.x2, kPromptBottom, GreyColours(), "", BoxStyle::Framed);
  toolkit::FieldSpec spec;
  spec.placeInside(TopBox(), 2, 2);
  spec.prompt = std::string(prompt);
  spec.colours = FieldColoursOf(GreyColours());
  return spec;
}

// The one-character entry of AskYesNo and AskDrive: Esc gives onEsc, Enter
// the typed character; Enter on a blank answer is refused, so that a
// confirmation is never taken for an answer the user did not give.
char AskOneCharacter(std::string_view prompt, std::u32string_view allowed, char onEsc) {
  toolkit::FieldSpec spec = OpenPromptBox(prompt, kOneCharacterExtra);
  spec.width = 1;
  spec.maxLength = 1;
  spec.picture = toolkit::Picture::OneOf(allowed);
  LineEditor editor(spec, "");
  char answer = onEsc;
  for (;;) {
    if (editor.run(TheConsole()).end == EditEnd::Esc) break;
    const std::string typed = editor.text();
    if (!typed.empty()) {
      answer = UpperCase(typed).front();
      break;
    }
    TheConsole().bell();
  }
  CloseBox();
  return answer;
}

}  // namespace

toolkit::FieldColours FieldColoursOf(const screen::ColourSet& colours) {
  const terminal::Console& console = TheConsole();
  return {console.attr(colours, Role::Prompt), console.attr(colours, Role::Field),
          console.attr(colours, Role::SelectedField)};
}

std::string AskExtension(std::string_view defaultExtension) {
  OpenBox(20, 6, 60, 8, PlainColours(), "Enter when done.", BoxStyle::Framed);
  toolkit::FieldSpec spec;
  spec.placeInside(TopBox(), 2, 3);
  spec.prompt = "Extension required: ";
  spec.width = 3;
  spec.maxLength = 3;
  spec.colours = FieldColoursOf(GreyColours());
  LineEditor editor(spec, defaultExtension);
  // Esc puts the value back; only Enter leaves.
  while (editor.run(TheConsole()).end != EditEnd::Enter) {
  }
  std::string extension = editor.text();
  if (extension.empty()) extension = "*";
  CloseBox();
  return "." + extension;
}

std::string AskLine(std::string_view prompt, int width) {
  toolkit::FieldSpec spec = OpenPromptBox(prompt, kStringExtra + width);
  spec.width = width;
  spec.maxLength = kStringCapacity;
  LineEditor editor(spec, "");
  const bool entered = editor.run(TheConsole()).end == EditEnd::Enter;
  CloseBox();
  return entered ? editor.text() : std::string();
}

std::string AskString(std::string_view prompt, int width, AnswerCase answerCase) {
  const std::string answer = Trim(AskLine(prompt, width));
  return answerCase == AnswerCase::Upper ? UpperCase(answer) : answer;
}

char AskYesNo(std::string_view question) {
  return AskOneCharacter(" " + std::string(question) + " <Y/N>:", U"YNyn", 'N');
}

char AskDrive(std::string_view prompt) {
  return AskOneCharacter(" " + std::string(prompt), U"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                         os::CurrentDriveLetter());
}

}  // namespace dialogs
