// Copy, Move and Delete of File Utilities on a file that takes a while: the
// notice and how far the copy is show before and while it goes on, and Esc
// stops it with nothing left of the copy.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/progress_notice.h"
#include "screen_fixture.h"
#include "shell/directory_utilities.h"

namespace shell_test {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;

// The sizes copies take on this host, by far more than a moment.
constexpr off_t kBig = off_t(1536) << 20;

// The list holds ../ dest/ big.bin; big.bin is a file of 1.5 GiB with no
// data on the disk.
class FileProgressTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeDir("dest");
    MakeFile("big.bin");
    ASSERT_EQ(::truncate(at("big.bin").c_str(), kBig), 0);
  }
  void markBig() {
    term.keys({terminal::kbHome, terminal::kbDown, terminal::kbDown, terminal::kbSpace});
  }
  void answer(const std::string& text) {
    term.type(text);
    term.keys({kbEnter});
  }
  void run() {
    term.keys({kbEsc});
    shell::DirectoryUtilities("*.*");
    EXPECT_TRUE(term.scriptDone());
  }
  off_t sizeOf(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
  }
  std::vector<std::string> destination() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(at("dest")))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

// Esc or Ctrl-\ while a copy or move goes on (typed as it starts, taken
// once it has gone on for a moment) stops it: nothing of it in the target,
// the source as it was.
TEST_F(FileProgressTest, AStopLeavesNothingInTheTargetAndTheSourceAsItWas) {
  struct Case {
    terminal::Key command, stop;
    std::string said;
  };
  const Case cases[] = {
      {terminal::kbAltC, kbEsc, "COPYING STOPPED, NOT COPIED: "},
      {terminal::kbAltC, terminal::Ctrl('\\'), "COPYING STOPPED, NOT COPIED: "},
      {terminal::kbAltM, kbEsc, "MOVING STOPPED, NOT MOVED: "},
  };
  for (const Case& c : cases) {
    markBig();
    term.keys({c.command});
    answer("dest");
    term.keys({c.stop});
    ExpectMessage(c.said + at("big.bin"), " Notice ");
  }
  run();
  EXPECT_TRUE(destination().empty());
  EXPECT_EQ(sizeOf(at("big.bin")), kBig);
}

TEST(SizeTextTest, ReadsAsPeopleReadSizes) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{0, "0 bytes"}, Case{1023, "1023 bytes"}, Case{1024, "1.0 KiB"},
                        Case{1536ull << 20, "1.5 GiB"}, Case{5ull << 40, "5.0 TiB"}})
    EXPECT_EQ(dialogs::SizeText(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace shell_test
