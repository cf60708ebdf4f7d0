#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/text_browser.h"

namespace shell {

// The main menu command "View Text File": choose a file in the program
// directory and show it.
void ViewTextFile();
// Shows one file in the viewer until the user leaves it.
void ViewFile(const std::string& name);

// A viewer of the shell: the toolkit's text browser over the screen but
// the top and bottom lines, with the shell's colours, buffer, prompts,
// file names, error report, printing and help, and its help line, which
// every prompt of the viewer writes back on the bottom line when it closes.
class FileViewer {
 public:
  // With `statusLine` the status line is drawn on row 1 (else row 1 keeps
  // what the caller wrote there). nullptr, with nothing shown, when the
  // viewer cannot be created. It is closed, putting back the screen under
  // it, when it goes.
  static std::unique_ptr<FileViewer> Create(std::string helpLine, bool statusLine);

  const std::string& helpLine() const { return viewerHelpLine_; }
  toolkit::BrowserKeys& keys() { return browser_->keys(); }
  // Whether the viewer asks for the file to write the marked block to.
  bool writingBlock() const;

  // Shows a file until Esc and clears the top and bottom lines; when it
  // cannot be opened, shows `failure` followed by the error number.
  void show(const std::string& name, std::string_view failure);

 private:
  explicit FileViewer(std::string helpLine) : viewerHelpLine_(std::move(helpLine)) {}

  std::string viewerHelpLine_;
  std::unique_ptr<toolkit::TextBrowser> browser_;
};

// Creates the viewer of "View Text File" with its keys; nullptr after
// "UnAble to Open FileViewer" when it cannot be created.
std::unique_ptr<FileViewer> OpenTextViewer();

// The bottom line of a viewer of its own that searches.
inline constexpr std::string_view kSearchingViewerHelpLine =
    " ESC: Quit  F6:Srch  ^F6:Rept  F7:Begin Blk  F8:End Blk  ALTW:Write  ALTP:Print";
// The most a viewer reads of a file that does not tell its size, and so the
// most of a member of an archive it is given.
uint64_t ViewerReadLimit();

// Shows a file in a viewer of its own, until Esc: `topLine` on the top
// line, `helpLine` on the bottom one, Alt-P and Alt-W for the block, and,
// when `searchable`, F6 and Ctrl-F6 to search; no other file can be opened
// in it. A file that cannot be opened is reported with `failure` and the
// error number. False when the viewer cannot be created.
bool ShowInOwnViewer(const std::string& path, std::string_view topLine, std::string_view helpLine,
                     std::string_view failure, bool searchable);

// The output of a run in such a viewer, searchable, from a scratch file of
// which nothing stays; the screen's top and bottom lines come back as they
// were. The shell's dialogs::OutputViewer.
void ShowRunOutput(std::string_view title, const std::string& text);

// The one-line prompt of every question the viewer asks, told apart by
// what it asks for. The answer is taken as typed; true when it is not
// empty.
bool ViewerPrompt(const FileViewer& viewer, toolkit::BrowserQuestion question,
                  std::string_view prompt, int length, std::string& answer);
// Asks for a file name: typed at the prompt, or, for a new file with
// nothing typed, picked from a list of the current directory's entries
// matching mask ("*.*" when empty). True with a non-empty name.
bool ViewerFileName(const FileViewer& viewer, std::string_view mask, std::string& answer);

}  // namespace shell
