/*
 * Loads, saves, overwrites and creates tool records on real files, then compares the value
 * returned, the bytes on disk and the messages the fixture recorded. A record is 546 bytes, so the
 * files are made longer, equal or shorter than that. A save tries to overwrite first and to create
 * after that, which is why one failed save can leave two messages. Cases that end the process or
 * lower its limits run in a child through EXPECT_EXIT.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/config_files.h"
#include "os/fatal_signals.h"
#include "tests/config/temp_dir.h"

namespace {

using config::ToolConfig;
using config_test::Bytes;
using config_test::ListDir;
using config_test::Message;
using config_test::NotSaved;
using config_test::Pattern;
using config_test::ReadFile;
using config_test::WriteFile;
using ::testing::ExitedWithCode;

const Message kCannotLoad{"Error Opening Config file...", "FILE ERROR"};
const Message kCannotWrite{"Error Opening file...", " FILE ERROR "};

Bytes ImageOf(const ToolConfig& config) {
  return Bytes(config.bytes().begin(), config.bytes().end());
}

// Gives an equal record on each call, so a test can compare with a second call to see that nothing
// changed.
ToolConfig SampleConfig() {
  ToolConfig config;
  config.setConfigFileName("ZIP");
  config.setDescription("Info-ZIP archiver");
  config.setProgramPath("/usr/bin/");
  config.setProgramName("zip");
  config.setOptions("-r");
  config.setTargetDir("/srv/archives/");
  return config;
}

class ToolConfigFile : public config_test::InTempDir {};

// The first 546 of the 600 bytes are the record; the last 54 are a tail that the save must carry
// over unchanged.
TEST_F(ToolConfigFile, LongerFileLoadsItsRecordAndKeepsItsTailOnSave) {
  const Bytes original = Pattern(600, 9);
  WriteFile("ZIP.ZFG", original);

  ToolConfig config;
  ASSERT_TRUE(config::LoadToolConfig("ZIP.ZFG", config));
  EXPECT_EQ(ImageOf(config), Bytes(original.begin(), original.begin() + 546));

  ASSERT_TRUE(config.setOptions("-9 -r"));
  config::SaveToolConfig("ZIP.ZFG", config);

  Bytes saved = ReadFile("ZIP.ZFG");
  ASSERT_EQ(saved.size(), 600u);
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 546), ImageOf(config));
  EXPECT_EQ(Bytes(saved.begin() + 546, saved.end()), Bytes(original.begin() + 546, original.end()));
  EXPECT_EQ(ListDir(), std::vector<std::string>{"ZIP.ZFG"});
  EXPECT_TRUE(messages().empty());
}

TEST_F(ToolConfigFile, SaveOfNewFileWritesJustTheRecord) {
  const ToolConfig config = SampleConfig();
  // Saved by full path and read back by bare name: both reach one file because the fixture made
  // dir() current.
  config::SaveToolConfig(dir() + "/ZIP.ZFG", config);

  EXPECT_EQ(ReadFile("ZIP.ZFG"), ImageOf(config));
  EXPECT_TRUE(messages().empty());

  ToolConfig loaded;
  ASSERT_TRUE(config::LoadToolConfig(dir() + "/ZIP.ZFG", loaded));
  EXPECT_EQ(loaded, config);
}

TEST_F(ToolConfigFile, MissingFileLoadsNothingSilently) {
  const ToolConfig before = SampleConfig();
  // An empty path, a missing file and a missing directory all count as no file: the result is
  // false, the record passed in stays as it was and no message appears.
  for (std::string path : {"", "NONE.ZFG", "nodir/NONE.ZFG"}) {
    ToolConfig config = before;
    EXPECT_FALSE(config::LoadToolConfig(path, config)) << path;
    EXPECT_FALSE(config::OverwriteToolConfig(path, config)) << path;
    EXPECT_EQ(config, before) << path;
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(ToolConfigFile, ShortFileIsRunTimeError100) {
  WriteFile("ZIP.ZFG", Pattern(500));
  ToolConfig config;
  // This load ends the process, so it needs a child. The pattern expects a full path in the text
  // although a bare name was passed.
  EXPECT_EXIT(config::LoadToolConfig("ZIP.ZFG", config), ExitedWithCode(100),
              "Runtime error 100: /.*/ZIP\\.ZFG: 500 bytes, shorter than a record of 546");
}

// Read-only, a FIFO: each exists but cannot be opened. Loading reports it
// and keeps the entry; saving reports the overwrite, then the creation that
// was tried instead, naming the file and why, and writes nothing.
TEST_F(ToolConfigFile, FileThatCannotBeOpenedIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const char* path);
    const char* why;
  };
  const Case cases[] = {
      {"read-only",
       [](const char* path) {
         WriteFile(path, Pattern(546));
         ASSERT_EQ(::chmod(path, 0444), 0);
       },
       "Read-only file"},
      {"fifo", [](const char* path) { ASSERT_EQ(::mkfifo(path, 0644), 0); }, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(c.name) + ".ZFG";
    c.make(path.c_str());
    messages().clear();

    ToolConfig config = SampleConfig();
    EXPECT_FALSE(config::LoadToolConfig(path, config));
    EXPECT_EQ(config, SampleConfig());
    EXPECT_EQ(messages(), std::vector<Message>{kCannotLoad});

    messages().clear();
    config::SaveToolConfig(path, config);
    EXPECT_EQ(messages(), (std::vector<Message>{kCannotWrite, NotSaved(c.why, path)}));
  }
  // The FIFO is checked by name only, since opening one for reading would block until a writer
  // came.
  EXPECT_EQ(ReadFile("read-only.ZFG"), Pattern(546));
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"fifo.ZFG", "read-only.ZFG"}));
}

TEST_F(ToolConfigFile, DirectoryOfThatNameIsNoFileAndCannotBeCreated) {
  ASSERT_EQ(::mkdir("ZIP.ZFG", 0755), 0);

  ToolConfig config = SampleConfig();
  EXPECT_FALSE(config::LoadToolConfig("ZIP.ZFG", config));
  EXPECT_TRUE(messages().empty());

  config::SaveToolConfig("ZIP.ZFG", config);
  // One message here, not two as for a file that cannot be opened: the overwrite finds no file and
  // stays silent, and only the creation fails.
  EXPECT_EQ(messages(), std::vector<Message>{NotSaved("Is a directory", "ZIP.ZFG")});
}

TEST_F(ToolConfigFile, CreateInMissingDirectoryReportsAndWritesNothing) {
  config::SaveToolConfig("nodir/ZIP.ZFG", SampleConfig());

  EXPECT_EQ(messages(),
            std::vector<Message>{NotSaved("No such file or directory", "nodir/ZIP.ZFG")});
  EXPECT_TRUE(ListDir().empty());
}

// A write that fails once the file could be made is a message too, and no
// partial file is left.
TEST_F(ToolConfigFile, WriteFailingWhileCreatingIsReportedAndLeavesNoFile) {
  // The size limit and signal dispositions hold for a whole process, so a child takes them. The
  // messages recorded there are lost when it ends, so it compares them itself and passes the
  // result on as status 0 or 1. A limit of 100 bytes stops the 546-byte record partway.
  EXPECT_EXIT(
      {
        os::IgnoreWriteFailureSignals();
        config_test::LimitFileSize(100);
        config::CreateToolConfig("ZIP.ZFG", SampleConfig());
        std::exit(messages() == std::vector<Message>{NotSaved("File too large", "ZIP.ZFG")} ? 0
                                                                                            : 1);
      },
      ExitedWithCode(0), "");
  EXPECT_TRUE(ListDir().empty());
}

}  // namespace
