/*
 * Lets marked files be copied, moved or deleted from a list of the current directory. Copy and
 * move run through one routine, steered by a constant record of their texts and of whether the
 * source goes. Each operation takes the marked paths first, then asks its question, works file by
 * file under a notice that can be stopped, and at the end rereads the list, which drops the marks.
 * The screen object lives for a single call.
 */
#include "shell/directory_utilities.h"

#include <sys/stat.h>

#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/file_helpers.h"
#include "dialogs/progress_notice.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "dialogs/text.h"
#include "os/attributes.h"
#include "os/paths.h"
#include "screen/text_columns.h"
#include "shell/marked_file_screen.h"

namespace shell {
namespace {

constexpr std::string_view kTopLine =
    "\x01 Directory Utilities: <Space>: Mark File  F3:Select All  F4:Clear All\x01";
constexpr std::string_view kBottomLine =
    "\x01 Alt-C: Copy   Alt-D: Delete  Alt-M:Move  Ctrl-D: Chg Dir Tree  Esc: Done \x01";
constexpr uint16_t kHelpTopic = 2002;
constexpr int kDestinationWidth = 40;

// The list's usual place spans columns 10 to 70, which would overlap the directory tree from
// column 50 on.
constexpr screen::Rect kListInterior{10, 4, 70, 15};
// Out of the way of the directory tree at columns 50 to 75, sharing the
// extra columns with it.
constexpr screen::Rect kListBesideTree{2, 3, 45, 20};
constexpr screen::Anchors kBesideTreeGrows{screen::Edge::Start, screen::Edge::Start,
                                           screen::Edge::Centre, screen::Edge::End};

// Follows symbolic links, so a link to a directory counts as one. An empty path is refused here,
// which covers a prompt left without an answer.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What differs between a copy and a move.
struct Transfer {
  std::string_view prompt, notice, invalidTitle;
  bool deleteSource;
  std::string_view stopped;  // what a stop by the user left undone
};
constexpr Transfer kCopyFiles{"Copy to Dir: ", "Copying: ", " Selection Error ", false,
                              "Copying Stopped, Not Copied: "};
constexpr Transfer kMoveFiles{"Move to Dir: ", "Moving: ", "Selection Error", true,
                              "Moving Stopped, Not Moved: "};
constexpr std::string_view kPleaseWait = "Please Wait";

// A stop by the user names the file from which on nothing was done.
void ReportStop(std::string_view stopped, const std::string& name) {
  dialogs::MessageBoxAt(dialogs::UpperCase(stopped) + screen::ShownText(name), " Notice ",
                        dialogs::kMessageBoxTop);
}

// The handlers set up in the constructor capture this, so the object must stay where it was built:
// a copy would carry handlers that still act on the first one.
class UtilitiesScreen {
 public:
  explicit UtilitiesScreen(std::string_view mask)
      : screen_(mask, {.placement = {kListInterior, screen::kGrowing},
                       .look = toolkit::ComponentLook{dialogs::GreyColours(), toolkit::kDoubleFrame,
                                                      false, ""},
                       .topLine = kTopLine,
                       .bottomLine = kBottomLine,
                       .helpTopic = kHelpTopic,
                       // Ordinary files and subdirectories; after a change of
                       // directory hidden and system files are listed too.
                       .attributeFilter = os::kDirectory,
                       .attributeFilterAfterChange = os::kAnyFile}) {
    screen_.bind(terminal::kbAltC, [this] { transfer(kCopyFiles); });
    screen_.bind(terminal::kbAltM, [this] { transfer(kMoveFiles); });
    screen_.bind(terminal::kbAltD, [this] { deleteMarked(); });
    // The first function moves the list aside for the tree, the second puts it back in its usual
    // place.
    screen_.setAroundTree({[this] {
                             screen_.list().moveTo({kListBesideTree, kBesideTreeGrows});
                           },
                           [this] {
                             screen_.list().moveTo({kListInterior, screen::kGrowing});
                           }});
  }

  void run() {
    screen_.writeLines();
    if (!screen_.open()) {
      dialogs::ClearTopLine();
      return;
    }
    screen_.run();
  }

 private:
  // Reads the list anew, which also leaves no entry marked.
  void endOperation() {
    screen_.list().reread();
    screen_.list().unmarkAll();
  }

  void transfer(const Transfer& how) {
    // Taken before the prompt and held as a separate list, because the reread at the end drops the
    // marks.
    const std::vector<std::string> names = screen_.markedPaths();
    const std::string destination = CleanDestination(
        dialogs::AskString(how.prompt, kDestinationWidth, dialogs::AnswerCase::AsTyped));
    if (!IsDirectory(destination)) {
      dialogs::MessageBox("Not a Valid Directory", how.invalidTitle);
      endOperation();
      return;
    }
    // With the separator in place, the file name can simply be appended: "/tmp" becomes "/tmp/",
    // and "/home/a.txt" is copied to "/tmp/a.txt".
    const std::string into = os::WithTrailingSeparator(destination);
    dialogs::ProgressNotice notice{std::string(kPleaseWait)};
    for (const std::string& name : names) {
      // On the screen before the copy starts, each name in its own reading;
      // how far the copy is shows while it goes on, and Esc stops it.
      notice.show(dialogs::UpperCase(how.notice) + screen::ShownText(name) +
                  dialogs::UpperCase(" to ") + screen::ShownText(into));
      // A stop asked for between two files is caught here, before the next copy begins; one during
      // a copy comes back as the copy's own result.
      const dialogs::CopyEnd end =
          notice.stopAsked() ? dialogs::CopyEnd::Stopped
                             : dialogs::CopyOneFile(name, into + os::SplitPath(name).name,
                                                    [&notice](uint64_t copied, uint64_t size) {
                                                      return notice.progress(copied, size);
                                                    });
      // The source goes only after a complete copy; a stopped or failed one leaves it in place.
      if (how.deleteSource && end == dialogs::CopyEnd::Copied) dialogs::DeleteOneFile(name);
      notice.hide();
      // Files handled before the stop stay copied or moved; the named one and those after it are
      // left alone.
      if (end == dialogs::CopyEnd::Stopped) {
        ReportStop(how.stopped, name);
        break;
      }
      // A failed copy does not end the loop, so the remaining files are still tried.
      if (how.deleteSource && end == dialogs::CopyEnd::NotCopied)
        dialogs::MessageBox("Copy Error: File not Deleted", "File Error");
    }
    endOperation();
  }

  void deleteMarked() {
    const std::vector<std::string> names = screen_.markedPaths();
    if (dialogs::AskYesNo("Deleting File(s), Continue?") != 'N') {
      dialogs::ProgressNotice notice{std::string(kPleaseWait)};
      for (const std::string& name : names) {
        notice.show(dialogs::UpperCase("Deleting: ") + name);
        // Asked after the name is shown but before its deletion, so the file reported is the first
        // one still there.
        if (notice.stopAsked()) {
          notice.hide();
          ReportStop("Deleting Stopped, Not Deleted: ", name);
          break;
        }
        dialogs::DeleteOneFile(name);
      }
    }
    endOperation();
  }

  MarkedFileScreen screen_;
};

}  // namespace

// Drops a slash when the last character kept is also one, so a run of any length shrinks to one:
// "/tmp///a/" becomes "/tmp/a/". A single trailing slash stays.
std::string CleanDestination(std::string_view typed) {
  std::string clean;
  for (char c : typed)
    if (c != '/' || clean.empty() || clean.back() != '/') clean += c;
  return clean;
}

void DirectoryUtilities(std::string_view mask) {
  UtilitiesScreen(mask).run();
}

}  // namespace shell
