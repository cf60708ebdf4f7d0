#include "os/printer.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "scratch_tree.h"

namespace os_test {
namespace {

// Printing with stub spoolers in a directory that is the whole PATH, so
// that no real one is found. This process keeps the signal dispositions it
// was started with: a spooler that ends before it has read everything must
// not end it with SIGPIPE.
class PrinterTest : public ScratchTree {
 protected:
  void SetUp() override {
    ScratchTree::SetUp();
    MakeDir("bin");
    if (const char* path = ::getenv("PATH")) oldPath_ = path;
    ::setenv("PATH", at("bin").c_str(), 1);
  }
  void TearDown() override {
    if (oldPath_) {
      ::setenv("PATH", oldPath_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
    ScratchTree::TearDown();
  }

  void Spooler(const std::string& name, const std::string& body) const {
    MakeFile("bin/" + name, "#!/bin/sh\n" + body + "\n");
    ASSERT_EQ(::chmod(at("bin/" + name).c_str(), 0755), 0);
  }
  std::string Printed() const {
    std::ifstream in(at("printed"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::optional<std::string> oldPath_;
};

TEST_F(PrinterTest, TheBlockGoesToTheSpoolerFoundOnPath) {
  struct Case {
    const char* what;
    std::string lpr, lp;  // the scripts' bodies; empty: no such program
    std::string printedBy;
  };
  const std::string keep = "/bin/cat > '" + at("printed") + "'; echo ";
  const Case cases[] = {
      {"lpr first", keep + "lpr >> '" + at("printed") + "'", keep + "lp", "lpr"},
      {"lp without lpr", "", keep + "lp >> '" + at("printed") + "'", "lp"},
  };
  const std::string block = "line one\r\nline two\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(at("bin/lpr").c_str());
    ::unlink(at("bin/lp").c_str());
    if (!c.lpr.empty()) Spooler("lpr", c.lpr);
    if (!c.lp.empty()) Spooler("lp", c.lp);
    EXPECT_EQ(os::PrintText(block), "");
    EXPECT_EQ(Printed(), block + c.printedBy + "\n");
  }
}

TEST_F(PrinterTest, ASpoolerThatFailsIsAnError) {
  struct Case {
    const char* what;
    std::string body;
    size_t blockSize;
  };
  const Case cases[] = {
      {"ends with an error after reading", "/bin/cat > /dev/null; exit 1", 100},
      // More than a pipe holds, so the write is still going on when it ends.
      {"ends before reading", "exit 0", 1 << 20},
      {"is killed", "kill -KILL $$", 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spooler("lpr", c.body);
    EXPECT_EQ(os::PrintText(std::string(c.blockSize, 'x')), "Error printing block");
  }
}

TEST_F(PrinterTest, NoSpoolerOnPathIsSaid) {
  EXPECT_EQ(os::PrintText("text"), "No printer command (lpr or lp) found");
}

}  // namespace
}  // namespace os_test
