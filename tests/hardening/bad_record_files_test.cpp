// Record files that are not what they should be: every size around both
// record lengths, and names that are no plain file. Each gives its message or
// its run-time error, never a crash or a wait. (tests/config has the
// defaults file at 0, 1003 and 1200 bytes, a configuration at 500 and 600,
// and a directory, a FIFO and a read-only file in place of either.)

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "tests/config/temp_dir.h"
#include "tests/hardening/unprivileged.h"

namespace {

using config_test::Bytes;
using config_test::Message;
using config_test::Pattern;
using config_test::WriteFile;
using ::testing::ExitedWithCode;

// One of the two record files, loaded into the program's own record.
struct RecordFile {
  const char* what;
  std::string name;
  size_t size;
  bool (*load)();
  Bytes (*image)();
  Message cannotOpen;
};

template <typename Record>
Bytes ImageOf(const Record& record) {
  return Bytes(record.bytes().begin(), record.bytes().end());
}

const RecordFile kDefaults{"defaults file",
                           std::string(config::kDefaultsFileName),
                           1004,
                           [] { return config::LoadDefaults(); },
                           [] { return ImageOf(config::Defaults()); },
                           {"Error Opening Config file...", " FILE ERROR "}};

const RecordFile kToolConfig{
    "tool configuration",
    "ZIP.ZFG",
    546,
    [] { return config::LoadToolConfig("ZIP.ZFG", config::LoadedConfigs()[config::tkArchive]); },
    [] { return ImageOf(config::LoadedConfigs()[config::tkArchive]); },
    {"Error Opening Config file...", "FILE ERROR"}};

class BadRecordFile : public config_test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);  // for the unprivileged user too
  }
};

// Shorter than its record: run-time error 100. As long or longer: the record
// is the file's first bytes.
TEST_F(BadRecordFile, EverySizeAroundBothRecordLengths) {
  struct Case {
    const RecordFile& file;
    size_t size;
  };
  const Case cases[] = {
      {kDefaults, 1},     {kDefaults, 545},    {kDefaults, 546},    {kDefaults, 547},
      {kDefaults, 1005},  {kToolConfig, 0},    {kToolConfig, 1},    {kToolConfig, 545},
      {kToolConfig, 547}, {kToolConfig, 1003}, {kToolConfig, 1004}, {kToolConfig, 1005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file.what) + " of " + std::to_string(c.size) + " bytes");
    const Bytes bytes = Pattern(c.size, uint8_t(c.size));
    WriteFile(c.file.name, bytes);
    if (c.size < c.file.size) {
      EXPECT_EXIT(c.file.load(), ExitedWithCode(100), "Runtime error 100");
    } else {
      EXPECT_TRUE(c.file.load());
      EXPECT_EQ(c.file.image(), Bytes(bytes.begin(), bytes.begin() + ptrdiff_t(c.file.size)));
    }
  }
  EXPECT_TRUE(messages().empty());
}

// Names that exist but are no regular file are refused at once with the
// open message; a symbolic link loop names nothing. The record in memory
// stays as it was either way.
TEST_F(BadRecordFile, NamesThatAreNoPlainFile) {
  struct Case {
    const char* what;
    void (*make)(const std::string& name);
    bool reported;
  };
  const Case cases[] = {
      {"link to a device",
       [](const std::string& name) { ASSERT_EQ(::symlink("/dev/null", name.c_str()), 0); }, true},
      {"socket",
       [](const std::string& name) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       true},
      {"symbolic link loop",
       [](const std::string& name) { ASSERT_EQ(::symlink(name.c_str(), name.c_str()), 0); }, false},
  };
  for (const RecordFile* file : {&kDefaults, &kToolConfig}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file->what) + " as a " + c.what);
      ::unlink(file->name.c_str());
      c.make(file->name);
      messages().clear();
      const Bytes before = file->image();

      EXPECT_FALSE(file->load());

      EXPECT_EQ(file->image(), before);
      EXPECT_EQ(messages(),
                c.reported ? std::vector<Message>{file->cannotOpen} : std::vector<Message>{});
    }
  }
}

// Without read permission, for a user who cannot override it: the file
// cannot be opened, which is reported, and the program goes on.
TEST_F(BadRecordFile, FileWithoutReadPermissionIsReported) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  for (const RecordFile* file : {&kDefaults, &kToolConfig}) {
    SCOPED_TRACE(file->what);
    WriteFile(file->name, Pattern(file->size));
    ASSERT_EQ(::chmod(file->name.c_str(), 0200), 0);
    ASSERT_TRUE(hardening::GiveAway(file->name));
    const std::string expected = file->cannotOpen.second + ": " + file->cannotOpen.first;
    EXPECT_EXIT(
        {
          hardening::DropPrivileges();
          config::SetMessageReporter(nullptr);  // to standard error
          const Bytes before = file->image();
          const bool loaded = file->load();
          std::exit(!loaded && file->image() == before ? 0 : 1);
        },
        ExitedWithCode(0), hardening::Literally(expected));
  }
}

}  // namespace
