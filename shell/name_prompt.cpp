/*
 * Shows a framed box with a single-line editor in it, for as long as a NamePrompt object lives.
 * The constructor opens the box while it prepares the editor's field, run() edits, and the
 * destructor closes the box.
 */
#include "shell/name_prompt.h"

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/prompts.h"
#include "help/help.h"
#include "terminal/console.h"

namespace shell {
namespace {

constexpr int kBoxLeft = 20, kBoxTop = 6, kBoxRight = 60, kBoxBottom = 8;
// Row 7, column 22 of the screen, inside the box.
constexpr int kPromptColumn = 3, kPromptRow = 2;

// Opens the box before the editor is made, so the box is what it draws on.
toolkit::FieldSpec OpenNameBox(std::string_view title, std::string_view prompt,
                               NamePrompt::Field field, uint16_t helpTopic) {
  dialogs::OpenBox(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, dialogs::PlainColours(), title,
                   dialogs::BoxStyle::Framed);
  toolkit::FieldSpec spec;
  // Positions count from 1 within the box: column 20 + 3 - 1 = 22 and row 6 + 2 - 1 = 7. TopBox()
  // has to be the box just opened.
  spec.placeInside(dialogs::TopBox(), kPromptRow, kPromptColumn);
  spec.prompt = std::string(prompt);
  spec.width = field.width;
  spec.maxLength = field.length;
  spec.colours = dialogs::FieldColoursOf(dialogs::BlueColours());
  spec.helpIndex = helpTopic;
  return spec;
}

}  // namespace

NamePrompt::NamePrompt(std::string_view title, std::string_view prompt, Field field,
                       uint16_t helpTopic, std::string_view text)
    : editor_(OpenNameBox(title, prompt, field, helpTopic), text) {
  editor_.setHelpHook([](int topic) {
    help::HelpRequestHandler(terminal::ComponentKind::Prompt, uint16_t(topic));
  });
}

// The call names no box, so one opened after this prompt must be closed before the prompt goes.
NamePrompt::~NamePrompt() {
  dialogs::CloseBox();
}

// Returns just how editing ended; the caller gets at the text through editor().
toolkit::EditEnd NamePrompt::run() {
  return editor_.run(terminal::TheConsole()).end;
}

}  // namespace shell
