/*
 * Lets the user choose members of an archive by name and read those that are text. PickMembers
 * settles which archive is meant, lists it and runs a MemberScreen, which joins a MemberFolders
 * tree to a MarkedFileScreen. Marked paths go back through the tree to listing indexes, and the
 * stored names found there are added to the caller's vector. Viewing opens the archive again and
 * copies one member into a temporary file for the viewer.
 */
#include "shell/member_list.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "os/attributes.h"
#include "os/files.h"
#include "shell/archive_contents.h"
#include "shell/archive_type.h"
#include "shell/file_viewer.h"
#include "shell/marked_file_screen.h"
#include "shell/member_folders.h"
#include "shell/select_archive.h"

namespace shell {
namespace {

constexpr screen::Rect kMembersInterior{2, 4, 79, 22};
constexpr std::string_view kBottomLine =
    " F2:SELECT Marked Files  F3:Select ALL  F4:CLR All  F5:Start Over  Esc:Done ";
constexpr uint16_t kHelpTopic = 7007;  // "FILE(s) to DeArchive"
// A member is text when its first bytes hold no NUL.
constexpr size_t kTextTestBytes = 8192;

std::string TopLine(size_t names) {
  return "<Space>:Mark a Member  Enter:View a Text File   Names to DeArchive: " +
         std::to_string(names);
}

// Reads member `index` of the archive into a private file that has no name,
// which goes when it is dropped, and shows it.
void ViewMember(const std::string& archive, size_t index, const std::string& shownName) {
  ArchiveContents contents(archive);
  std::optional<ArchiveMember> member;
  // Members can be reached only by stepping from the start: index 2 takes three calls. An empty
  // result at the end is caught by the `member &&` test below.
  for (size_t i = 0; i <= index; ++i) member = contents.next();
  const os::NewFileBeside file((std::filesystem::temp_directory_path() / "jevo-member").string());
  if (!file) {
    dialogs::FileMessageBox("Cannot Make a File to Show the Member In", " ERROR ",
                            std::strerror(errno));
    return;
  }
  // Both start true, so a member that delivers no bytes counts as text and is shown empty.
  bool text = true, written = true;
  uint64_t bytes = 0;
  const uint64_t limit = ViewerReadLimit();
  const bool read =
      member &&
      contents.read(
          [&](std::span<const char> block) {
            // Only the first block is tested, and at most 8192 bytes of it; a first block of 500
            // bytes is judged by those 500. The test comes before the write, so a block found to
            // hold a NUL is not written out.
            if (bytes == 0)
              text =
                  std::memchr(block.data(), 0, std::min(block.size(), kTextTestBytes)) == nullptr;
            written =
                text && os::WriteFully(file.fd(), std::string_view(block.data(), block.size()));
            bytes += block.size();
            return text && written;
          },
          limit);
  // The order matters: the two branches after this one are reached only if read() reports success
  // although the callback ended it early.
  if (!read) {
    dialogs::FileMessageBox("Cannot Read the Member: " + contents.error(), " ERROR ", shownName);
  } else if (!text) {
    dialogs::FileMessageBox("Not a Text File", " Notice ", shownName);
  } else if (!written) {
    dialogs::FileMessageBox(std::string("Cannot Write the Member Out: ") + std::strerror(errno),
                            " ERROR ", shownName);
  } else {
    // The notice goes by the member's listed size, since the bytes copied cannot tell a cut member
    // from one that is exactly as long as the limit.
    const std::string cut =
        member->size > limit ? "  (Cut at " + std::to_string(limit) + " bytes)" : "";
    if (!ShowInOwnViewer(file.path(), "Member of the Archive: " + shownName + cut,
                         kSearchingViewerHelpLine, "Failed to Open File. Error: ", true))
      dialogs::MessageBox("UnAble to Open FileViewer", " ERROR ");
  }
}

// Holds references to the archive path, the listing and the names, which must outlive it. F2 and
// F5 change the caller's vector at once, so there is nothing to undo when Esc ends the screen.
class MemberScreen {
 public:
  MemberScreen(const std::string& archive, const ArchiveListing& listing,
               std::vector<ExtractName>& names)
      : archive_(archive),
        listing_(listing),
        names_(names),
        topLine_(TopLine(names.size())),
        folders_(archive, listing),
        screen_("*", {.placement = {kMembersInterior, screen::kGrowing},
                      .look = toolkit::ComponentLook{dialogs::BlueColours(),
                                                     toolkit::kSingleSideDoubleTopFrame, false, ""},
                      .topLine = topLine_,
                      .bottomLine = kBottomLine,
                      .helpTopic = kHelpTopic,
                      .attributeFilter = os::kAnyFile,
                      .attributeFilterAfterChange = os::kAnyFile,
                      .source = folders_.source(),
                      .folder = archive,
                      .enter = [this](size_t entry) { view(entry); }}) {
    screen_.bind(terminal::kbF2, [this] { addMarked(); });
    // Empties the chosen names but leaves the marks in the list as they are.
    screen_.bind(terminal::kbF5, [this] {
      names_.clear();
      showCount();
    });
  }

  void run() {
    screen_.writeLines();
    if (!screen_.open()) return;
    screen_.run();
  }

 private:
  // The screen holds a view of `topLine_`, and the assignment may move its characters, so the view
  // is set again before anything is written. Clearing first removes the tail of a longer text, as
  // when the count goes from 10 to 0.
  void showCount() {
    topLine_ = TopLine(names_.size());
    screen_.setTopLine(topLine_);
    dialogs::ClearTopLine();
    screen_.writeLines();
  }

  // Adds the name as the archive stores it, not the shown one. Two copies of one member lead to
  // equal names, and the search keeps the second out; it also keeps out names chosen earlier.
  void addMarked() {
    for (const std::string& path : screen_.markedPaths())
      for (const size_t index : folders_.membersAt(path)) {
        const ExtractName name(listing_.members[index].name, true);
        if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
      }
    screen_.list().unmarkAll();
    showCount();
  }

  void view(size_t entry) {
    const std::string path = screen_.list().fullPath(entry);
    const std::vector<size_t>& members = folders_.membersAt(path);
    if (members.empty()) return;
    // Of a name stored more than once, the last copy is the one the tools take.
    ViewMember(archive_, members.back(), screen_.list().entry(entry).file.name);
    screen_.writeLines();
  }

  const std::string& archive_;
  const ArchiveListing& listing_;
  std::vector<ExtractName>& names_;
  // Declaration order is construction order: `screen_` takes a view of `topLine_` and a source
  // that points into `folders_`, so both must stand before it.
  std::string topLine_;
  MemberFolders folders_;
  MarkedFileScreen screen_;
};

// Why the members of the archive cannot be listed, to the user.
void ReportUnlisted(const std::string& archive, const std::string& error) {
  const ArchiveType type = ArchiveTypeOfFile(archive);
  if (type == ArchiveType::Arj || type == ArchiveType::Arc) {
    dialogs::MessageBox(
        std::string(TypeName(type)) + " Archives Are Not Listed Here: Type the Names", " Notice ");
  } else {
    dialogs::FileMessageBox("Cannot List the Members: " + error, " ERROR ", archive);
  }
}

}  // namespace

// The name is looked at again after asking, since the user may have chosen nothing. A listing with
// an error can still hold members: the error is reported and those members are offered.
void PickMembers(std::vector<ExtractName>& names) {
  if (State().ArchiveName.empty()) SelectArchiveToExtract();
  const std::string archive = State().ArchiveName;
  if (archive.empty()) return;
  const ArchiveListing listing = ListArchive(archive);
  if (!listing.error.empty()) {
    ReportUnlisted(archive, listing.error);
    if (listing.members.empty()) return;
  }
  MemberScreen(archive, listing, names).run();
}

}  // namespace shell
