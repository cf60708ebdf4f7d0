#pragma once

#include <string>
#include <string_view>

#include "toolkit/text_browser.h"

namespace shell {

// The bottom-line help text of the viewer in use; every viewer prompt
// writes it back on the bottom line when it closes.
std::string& ViewerHelpLine();

// The main menu command "View Text File": choose a file in the program
// directory and show it.
void ViewTextFile();
// Shows one file in the viewer until the user leaves it.
void ViewFile(const std::string& name);

// The viewer, while one exists (from its creation to CloseViewer).
toolkit::TextBrowser* Viewer();
// Creates the viewer of both viewing commands: its window over the screen
// but the top and bottom lines, its colours, buffer, prompts, error report,
// printing and help, and with `statusLine` the status line on row 1 (else
// row 1 keeps what the caller wrote there). False, with nothing shown, when
// it cannot be created.
bool CreateViewer(bool statusLine);
// Creates the viewer of "View Text File" with its keys; false after
// "UnAble to Open FileViewer" when it cannot be created.
bool OpenTextViewer();
// Shows a file in the viewer until Esc and clears the top and bottom lines;
// when it cannot be opened, shows `failure` followed by the error number.
void ShowInViewer(const std::string& name, std::string_view failure);
// Closes the viewer, putting back the screen under it; nothing when there
// is none.
void CloseViewer();

// The one-line prompt of every question the viewer asks. The answer is
// taken as typed; true when it is not empty.
bool ViewerPrompt(std::string_view prompt, int length, std::string& answer);
// Asks for a file name: typed at the prompt, or, for a new file with
// nothing typed, picked from a list of the current directory's entries
// matching mask ("*.*" when empty). True with a non-empty name.
bool ViewerFileName(std::string_view mask, std::string& answer);

}  // namespace shell
