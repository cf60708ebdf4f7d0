/*
 * Drives two file screens with one keyboard script to check that the mask "*.txt" still filters
 * after the tree moves them to another directory. Keys and checks are queued first and play out
 * while the screen function runs.
 */
#include <functional>

#include "screen_fixture.h"
#include "shell/directory_utilities.h"
#include "shell/select_files.h"

namespace shell_test {
namespace {

// Both marked-file screens on a directory whose one subdirectory "sub"
// holds a file of each of two kinds.
class MarkedFileScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeFile("top.txt");
    MakeFile("top.bin");
    MakeDir("sub");
    MakeFile("sub/inner.txt");
    MakeFile("sub/inner.bin");
  }
};

TEST_F(MarkedFileScreensTest, TheListKeepsItsMaskAfterAChangeOfDirectory) {
  struct Case {
    const char* screen;
    std::function<void(std::string_view)> run;
  };
  const Case cases[] = {
      {"Select Files", shell::SelectFiles},
      {"File Utilities", shell::DirectoryUtilities},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // The case before leaves the process in "sub", so each one must start again from the root.
    ASSERT_EQ(::chdir(root().c_str()), 0);
    term.then([&] {
      EXPECT_TRUE(Shows(" top.txt ")) << Everything();
      EXPECT_FALSE(Shows(" top.bin ")) << Everything();
    });
    term.keys({terminal::kbCtrlD, terminal::kbDown,
               terminal::kbEnter});  // the tree: the directory, then "sub"
    term.then([&] {
      EXPECT_TRUE(Shows(" " + at("sub/*.txt") + " ")) << Everything();
      EXPECT_TRUE(Shows(" inner.txt ")) << Everything();
      // A mask lost in the move would let this name in.
      EXPECT_FALSE(Shows(" inner.bin ")) << Everything();
    });
    term.keys({terminal::kbEsc});
    c.run("*.txt");
    // Checks in a step never reached would otherwise be missed silently.
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(os::CurrentDirectory(), at("sub"));
  }
}

}  // namespace
}  // namespace shell_test
