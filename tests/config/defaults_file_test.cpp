/*
 * Tests how the 1004-byte defaults record travels between memory and a file in the current
 * directory: loading, overwriting, creating, and what is reported when one of these cannot be
 * done. A test typically puts a file, link, directory or FIFO in place, calls the config
 * functions, and compares the file's bytes, mode and directory listing with what they should be.
 * The record in memory is shared: config::Defaults() gives the same one to the test and to the
 * load and save functions. Reports gather in messages(), so a test that checks a second call
 * empties the list first. Runs that end the process or lower its file size limit go in a child
 * process through EXPECT_EXIT.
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

using config_test::Bytes;
using config_test::ListDir;
using config_test::Message;
using config_test::ModeOf;
using config_test::NotSaved;
using config_test::Pattern;
using config_test::ReadFile;
using config_test::WriteFile;
using ::testing::ExitedWithCode;
using ::testing::KilledBySignal;

// A relative name, and the config functions take no path, so the current directory decides which
// file a test works on.
const std::string kFile = "JVCFG.dta";

class DefaultsFile : public config_test::InTempDir {
 protected:
  // A copy of the record as it stands in memory, in the type ReadFile() returns. Being a copy, one
  // taken before a call still shows the old state after it.
  static Bytes Image() {
    const auto& b = config::Defaults().bytes();
    return Bytes(b.begin(), b.end());
  }
};

// Of the 1200 bytes the first 1004 are the record and the last 196 belong to nobody here; a save
// must carry them over although the record in memory has no room for them.
TEST_F(DefaultsFile, LongerFileLoadsItsRecordAndKeepsItsTailOnSave) {
  const Bytes original = Pattern(1200);
  WriteFile(kFile, original);

  ASSERT_TRUE(config::LoadDefaults());
  EXPECT_EQ(Image(), Bytes(original.begin(), original.begin() + 1004));

  ASSERT_TRUE(config::Defaults().setDefaultPath(config::tkArchive, "/opt/cfg/ZIP.ZFG"));
  config::SaveDefaults();

  Bytes saved = ReadFile(kFile);
  ASSERT_EQ(saved.size(), 1200u);
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 1004), Image());
  EXPECT_EQ(Bytes(saved.begin() + 1004, saved.end()),
            Bytes(original.begin() + 1004, original.end()));
  EXPECT_TRUE(messages().empty());
}

TEST_F(DefaultsFile, ReservedBytesAndStringTailsSurviveRepeatedSaves) {
  const Bytes original = Pattern(1004, 3);
  WriteFile(kFile, original);

  for (int round = 0; round < 3; ++round) {
    // Emptied before each load, so that bytes found in the file at the end came through the file
    // and not from the round before.
    config::Defaults().clear();
    ASSERT_TRUE(config::LoadDefaults());
    auto& d = config::Defaults();
    ASSERT_TRUE(d.setProgramDir("/p/"));
    for (config::ToolKind kind : config::kAllToolKinds) ASSERT_TRUE(d.setDefaultPath(kind, "/c"));
    // True in rounds 0 and 2, false in round 1, so the flag is switched both ways and ends as 1.
    d.setKeepLog(round % 2 == 0);
    ASSERT_TRUE(d.setLogFileName("L"));
    ASSERT_TRUE(d.setDefaultExt("Z"));
    config::SaveDefaults();
  }

  const Bytes saved = ReadFile(kFile);
  ASSERT_EQ(saved.size(), 1004u);
  // `to` is exclusive, as in the iterators, hence the - 1 in the message.
  auto expectSame = [&](size_t from, size_t to, const char* what) {
    EXPECT_EQ(Bytes(saved.begin() + from, saved.begin() + to),
              Bytes(original.begin() + from, original.begin() + to))
        << what << " bytes " << from << "-" << to - 1;
  };
  expectSame(0, 22, "reserved");
  expectSame(582, 826, "reserved");
  expectSame(906, 986, "reserved");
  // The text of each field got shorter: what lay beyond it stays.
  expectSame(22 + 1 + 3, 102, "ProgramDir tail");
  // A text field is a length byte followed by its characters: "/c" at 826 takes bytes 826 to 828,
  // so the untouched tail runs from 829 to 905.
  expectSame(826 + 1 + 2, 906, "PkLiteDefault tail");
  expectSame(987 + 1 + 1, 1000, "LogFileName tail");
  expectSame(1000 + 1 + 1, 1004, "DefaultExt tail");
  // The length bytes of "/p/" and "/c".
  EXPECT_EQ(saved[22], 3);
  EXPECT_EQ(saved[826], 2);
  EXPECT_EQ(saved[986], 1);  // last round kept a log
}

// A missing file is an ordinary case: both calls return false without a report, the record keeps
// its values, and no file is created.
TEST_F(DefaultsFile, MissingFileLoadsAndOverwritesNothingSilently) {
  ASSERT_TRUE(config::Defaults().setDefaultExt("ZIP"));
  const Bytes before = Image();

  EXPECT_FALSE(config::LoadDefaults());
  EXPECT_FALSE(config::OverwriteDefaults());

  EXPECT_EQ(Image(), before);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(ListDir().empty());
}

TEST_F(DefaultsFile, SaveWithoutFileCreatesOneHoldingJustTheRecord) {
  config::Defaults().bytes() = {};
  ASSERT_TRUE(config::Defaults().setLogFileName("JEVO.LOG"));

  config::SaveDefaults();

  EXPECT_EQ(ReadFile(kFile), Image());
  EXPECT_EQ(ModeOf(kFile), 0644u);  // 0666 less the umask of 022
  EXPECT_EQ(ListDir(), std::vector<std::string>{kFile});
  EXPECT_TRUE(messages().empty());
}

// The report names the file, in full, and what is wrong with it.
TEST_F(DefaultsFile, ShortFileIsRunTimeError100) {
  // The two ends of the range that is too short: an empty file, and one byte less than a record.
  for (size_t size : {size_t(0), size_t(1003)}) {
    WriteFile(kFile, Pattern(size));
    EXPECT_EXIT(config::LoadDefaults(), ExitedWithCode(100),
                "^Runtime error 100: /.*/JVCFG\\.dta: " + std::to_string(size) +
                    " bytes, shorter than a record of 1004\n$")
        << size;
  }
}

// Root may write any file, but a file without the owner write bit is
// read-only, and read-only files cannot be opened at all.
TEST_F(DefaultsFile, ReadOnlyFileCannotBeOpenedAlsoByRoot) {
  const Bytes original = Pattern(1004);
  WriteFile(kFile, original);
  ASSERT_EQ(::chmod(kFile.c_str(), 0444), 0);
  ASSERT_TRUE(config::Defaults().setDefaultExt("ARJ"));
  const Bytes before = Image();

  EXPECT_FALSE(config::LoadDefaults());
  EXPECT_EQ(messages(), (std::vector<Message>{{"Error Opening Config file...", " FILE ERROR "}}));
  EXPECT_EQ(Image(), before);

  // A new record cannot replace it either: that is said, naming the file,
  // and the program goes on with the record in memory.
  messages().clear();
  config::InitDefaults();
  // The first report is about opening the existing file, the second about the save that was then
  // tried in its place.
  EXPECT_EQ(messages(), (std::vector<Message>{{"Error Opening file...", " FILE ERROR "},
                                              NotSaved("Read-only file", kFile)}));
  EXPECT_EQ(config::Defaults().programDir(), config_test::Cwd() + "/");
  EXPECT_EQ(ReadFile(kFile), original);
  EXPECT_EQ(ModeOf(kFile), 0444u);
}

// A directory counts as no file when loading or overwriting, so neither reports anything; only the
// attempt to create the file does.
TEST_F(DefaultsFile, DirectoryOfThatNameIsNoFileAndCannotBeReplaced) {
  ASSERT_EQ(::mkdir(kFile.c_str(), 0755), 0);

  EXPECT_FALSE(config::LoadDefaults());
  EXPECT_FALSE(config::OverwriteDefaults());
  EXPECT_TRUE(messages().empty());

  config::InitDefaults();
  EXPECT_EQ(messages(), std::vector<Message>{NotSaved("Is a directory", kFile)});
  EXPECT_EQ(ListDir(), std::vector<std::string>{kFile});
}

// A FIFO must be refused at once, never waited on for a writer.
TEST_F(DefaultsFile, FifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(kFile.c_str(), 0644), 0);

  // Opening a FIFO for reading normally blocks until a writer comes; with none here, such an open
  // would hang the test.
  EXPECT_FALSE(config::LoadDefaults());
  EXPECT_FALSE(config::OverwriteDefaults());
  EXPECT_EQ(messages(), (std::vector<Message>{{"Error Opening Config file...", " FILE ERROR "},
                                              {"Error Opening file...", " FILE ERROR "}}));
  messages().clear();
  config::CreateDefaults();
  EXPECT_EQ(messages(), std::vector<Message>{NotSaved("Permission denied", kFile)});
}

TEST_F(DefaultsFile, InitDefaultsMakesZeroRecordNamingTheCurrentDirectory) {
  // Filled with a value other than zero, so that any byte InitDefaults() failed to reset would
  // show in the comparison.
  config::Defaults().bytes().fill(0xEE);

  config::InitDefaults();

  std::string expectedDir = config_test::Cwd() + "/";
  Bytes expected(1004, 0);
  // The length byte, with the text from 23 on; the rest of the record stays zero.
  expected[22] = uint8_t(expectedDir.size());
  std::copy(expectedDir.begin(), expectedDir.end(), expected.begin() + 23);
  EXPECT_EQ(ReadFile(kFile), expected);
  EXPECT_EQ(Image(), expected);
  EXPECT_TRUE(messages().empty());
}

TEST_F(DefaultsFile, InitDefaultsStoresDirectoryOnlyWhenItFits) {
  struct Case {
    size_t length;  // of ProgramDir with its "/"
    bool stored;
  };
  // The field has 80 bytes, 22 to 101, one of them the length, so 79 characters are the most it
  // holds.
  for (Case c : {Case{79, true}, Case{80, false}}) {
    SCOPED_TRACE(c.length);
    std::string base = config_test::Cwd();
    // Keeps the subtraction below from wrapping around and leaves a name of at least two
    // characters.
    ASSERT_LT(base.size() + 3, c.length);
    // The 2 stands for the slashes around the name: with a base of 20 characters and a length of
    // 79, the name gets 57, and 20 + 1 + 57 + 1 = 79.
    std::string sub(c.length - base.size() - 2, c.stored ? 's' : 'r');
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(sub.c_str()), 0);
    messages().clear();

    config::InitDefaults();

    std::string full = base + "/" + sub + "/";
    ASSERT_EQ(full.size(), c.length);
    EXPECT_EQ(config::Defaults().programDir(), c.stored ? full : "");
    EXPECT_EQ(messages().size(), c.stored ? 0u : 1u);
    EXPECT_EQ(ReadFile(kFile), Image());  // saved either way
    // Back to the base, from which the next case works out its own length.
    ASSERT_EQ(::chdir(".."), 0);
  }
}

TEST_F(DefaultsFile, SaveKeepsModeAndReplacesTheFileALinkPointsTo) {
  ASSERT_EQ(::mkdir("store", 0755), 0);
  WriteFile("store/defaults.bin", Pattern(1100));
  // Differs from the 0644 a newly created file gets, so a mode that was not carried over would
  // show.
  ASSERT_EQ(::chmod("store/defaults.bin", 0640), 0);
  ASSERT_EQ(::symlink("store/defaults.bin", kFile.c_str()), 0);

  ASSERT_TRUE(config::LoadDefaults());
  ASSERT_TRUE(config::Defaults().setDefaultPath(config::tkScan, "/scan.RFG"));
  config::SaveDefaults();

  struct stat st {};
  // lstat() looks at the link itself; stat() would follow it and could not tell whether the save
  // had replaced it with a plain file.
  ASSERT_EQ(::lstat(kFile.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  Bytes saved = ReadFile("store/defaults.bin");
  ASSERT_EQ(saved.size(), 1100u);
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 1004), Image());
  EXPECT_EQ(ModeOf("store/defaults.bin"), 0640u);
  EXPECT_EQ(ListDir("store"), std::vector<std::string>{"defaults.bin"});
}

// The link's target does not exist yet: the save must create it under the target's name and leave
// the link a link.
TEST_F(DefaultsFile, CreateThroughDanglingLinkMakesItsTarget) {
  ASSERT_EQ(::symlink("made.dta", kFile.c_str()), 0);

  config::SaveDefaults();

  struct stat st {};
  ASSERT_EQ(::lstat(kFile.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile("made.dta"), Image());
}

// A save the system stops part-way (file size limit) says so and leaves the
// old file, or no file, exactly as before and nothing else behind.
TEST_F(DefaultsFile, FailedSaveLeavesOldFileWholeAndNoTemporary) {
  struct Case {
    const char* name;
    size_t oldSize;  // 0: no file before
  };
  for (Case c : {Case{"overwrite", 1200}, Case{"create", 0}}) {
    SCOPED_TRACE(c.name);
    ::unlink(kFile.c_str());
    const Bytes original = Pattern(c.oldSize);
    if (c.oldSize) WriteFile(kFile, original);
    config::Defaults().bytes().fill(0x55);

    // The child's reports and its size limit do not reach this process, so the child compares the
    // messages itself and passes the result on as its exit status. The 500-byte limit is below the
    // 1004 of a record, so the write cannot complete.
    EXPECT_EXIT(
        {
          os::IgnoreWriteFailureSignals();  // the write fails with EFBIG instead
          config_test::LimitFileSize(500);
          config::SaveDefaults();
          std::exit(messages() == std::vector<Message>{NotSaved("File too large", kFile)} ? 0 : 1);
        },
        ExitedWithCode(0), "");

    if (c.oldSize) {
      EXPECT_EQ(ReadFile(kFile), original);
      EXPECT_EQ(ListDir(), std::vector<std::string>{kFile});
    } else {
      EXPECT_TRUE(ListDir().empty());
    }
  }
}

// Killed in the middle of writing: the new file never had a name.
TEST_F(DefaultsFile, KilledSaveLeavesOldFileWholeAndNoTemporary) {
  const Bytes original = Pattern(1200);
  WriteFile(kFile, original);
  ASSERT_TRUE(config::LoadDefaults());

  // With the default action restored, exceeding the limit kills the child inside SaveDefaults(),
  // which gets no chance to clean up.
  EXPECT_EXIT(
      {
        config_test::SetLimit(RLIMIT_CORE, 0);  // no core file in the test's directory
        ::signal(SIGXFSZ, SIG_DFL);
        config_test::LimitFileSize(500);
        config::SaveDefaults();
      },
      KilledBySignal(SIGXFSZ), "");

  EXPECT_EQ(ReadFile(kFile), original);
  EXPECT_EQ(ListDir(), std::vector<std::string>{kFile});
}

TEST_F(DefaultsFile, DefaultReporterWritesTitleAndMessageToStandardError) {
  // nullptr selects the built-in reporter. It prints the title first, although ReportMessage()
  // takes it second.
  config::SetMessageReporter(nullptr);
  ::testing::internal::CaptureStderr();
  config::ReportMessage("Error Opening file...", " FILE ERROR ");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), " FILE ERROR : Error Opening file...\n");
}

}  // namespace
