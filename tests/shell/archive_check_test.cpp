// The check of an archive just made: tar (always there) makes the archives.

#include "shell/archive_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "shell/archiver_family.h"
#include "tests/dialogs/scratch_dir.h"

namespace shell {
namespace {

class ArchiveCheckTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return scratch_ / name; }
  std::string make(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  // Runs tar in the scratch folder.
  void tar(const std::string& arguments) const {
    const std::string command = "cd '" + scratch_.path() + "' && tar " + arguments + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  test_support::ScratchDir scratch_;
};

TEST_F(ArchiveCheckTest, AFileIsHeldByAMemberOfItsNameSizeAndContents) {
  const std::string top = make("top.txt", "top\n"), deep = make("d/e/deep.txt", "deep\n"),
                    same = make("same.txt", "four"), longer = make("longer.txt", "long\n"),
                    absent = make("absent.txt", "never added\n");
  make("elsewhere/same.txt", "FOUR");  // the same size, other bytes
  make("elsewhere/longer.txt", "longer than the file\n");
  tar("-cf a.tar top.txt d/e/deep.txt");              // by its path below the folder
  tar("-rf a.tar -C elsewhere same.txt longer.txt");  // other contents under the names
  const ArchiveCheck check = CheckArchive(path("a.tar"), {top, deep, same, longer, absent});
  EXPECT_TRUE(check.made);
  EXPECT_EQ(check.error, "");
  EXPECT_EQ(check.files,
            (std::vector<Held>{Held::Yes, Held::Yes, Held::Differs, Held::Differs, Held::Missing}));
}

TEST_F(ArchiveCheckTest, AnyMemberOfTheNameMayHoldIt) {
  const std::string file = make("f.txt", "the file\n");
  make("old/f.txt", "an older f\n");
  tar("-cf a.tar -C old f.txt");
  tar("-rf a.tar f.txt");  // appended after the older one
  // Two files of one name, the archive holding one of them: the other is
  // not in it.
  const std::string other = make("x/f.txt", "another f\n");
  const ArchiveCheck check = CheckArchive(path("a.tar"), {file, other});
  EXPECT_EQ(check.files, (std::vector<Held>{Held::Yes, Held::Differs}));
}

TEST_F(ArchiveCheckTest, ALinkIsHeldAsTheLinkItIsOrAsWhatItNames) {
  make("target.txt", "what the link names\n");
  ASSERT_EQ(::symlink("target.txt", path("link.txt").c_str()), 0);
  tar("-cf links.tar link.txt");   // the link as a link
  tar("-chf named.tar link.txt");  // what it names
  EXPECT_EQ(CheckArchive(path("links.tar"), {path("link.txt")}).files,
            std::vector<Held>{Held::Yes});
  EXPECT_EQ(CheckArchive(path("named.tar"), {path("link.txt")}).files,
            std::vector<Held>{Held::Yes});
}

TEST_F(ArchiveCheckTest, NoArchiveOrOneThatCannotBeReadHoldsNothing) {
  const std::string file = make("f.txt", "f\n");
  const ArchiveCheck none = CheckArchive(path("none.tar"), {file});
  EXPECT_FALSE(none.made);
  EXPECT_EQ(CheckReport("zip", none, 0, file), "ZIP MADE NO ARCHIVE: " + file);
  const ArchiveCheck broken =
      CheckArchive(make("broken.zip", "PK\x03\x04 and nothing more"), {file});
  EXPECT_TRUE(broken.made);
  EXPECT_NE(broken.error, "");
  EXPECT_EQ(CheckReport("zip", broken, 0, file),
            "ZIP MADE AN ARCHIVE THAT CANNOT BE READ: " + file);
}

TEST(ArchiveCheckReportTest, SaysWhatBecameOfTheFile) {
  const ArchiveCheck check{
      .made = true, .error = "", .files = {Held::Yes, Held::Missing, Held::Differs}};
  EXPECT_EQ(CheckReport("jvtar", check, 0, "/a"), "");
  EXPECT_EQ(CheckReport("jvtar", check, 1, "/b c"), "JVTAR MADE AN ARCHIVE WITHOUT /b c");
  EXPECT_EQ(CheckReport("jvtar", check, 2, "/d"), "JVTAR MADE AN ARCHIVE WHERE /d DIFFERS");
}

// The file an archive run wrote to: the name with the extension its family
// adds, when that is the file there.
TEST_F(ArchiveCheckTest, TheArchiveIsTheNameWithTheExtensionTheFamilyAdds) {
  const auto tool = [&](const char* program) {
    config::ToolConfig config;
    config.setProgramName(program);
    config.setTargetDir(scratch_.path() + "/");
    return config;
  };
  for (const char* name : {"DEMO.zip", "DEMO.7z", "DEMO.lzh", "DEMO.tar", "PLAIN", "K.old"})
    make(name, "");
  // A program not known here is taken to add the default extension.
  config::Defaults().setDefaultExt("7z");
  struct Case {
    const char* program;
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"zip", "DEMO", "DEMO.zip"},   {"7z", "DEMO", "DEMO.7z"},     {"jvlha", "DEMO", "DEMO.lzh"},
      {"jvtar", "DEMO", "DEMO.tar"}, {"tar", "PLAIN", "PLAIN"},     {"zip", "K.old", "K.old"},
      {"zip", "NONE", "NONE"},       {"packer", "DEMO", "DEMO.7z"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArchiveFileOf(tool(c.program), c.name), path(c.file)) << c.program << " " << c.name;
}

}  // namespace
}  // namespace shell
