// What an archive holds as libarchive reads it, the tree of folders the
// list of members shows, and the spelling of a member's name for each
// de-archiver.

#include "shell/archive_contents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "shell/archive_reader.h"
#include "shell/member_folders.h"
#include "tests/dialogs/scratch_dir.h"

namespace shell {
namespace {

// One member of an lzh as DOS tools wrote it: a level-0 header, stored
// data (-lh0-), the name's bytes as they are.
std::string LzhMember(const std::string& name, const std::string& data) {
  uint16_t crc = 0;
  for (const unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  const auto le = [](uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
    return out;
  };
  const std::string body = "-lh0-" + le(uint32_t(data.size()), 4) + le(uint32_t(data.size()), 4) +
                           le(0x5A210000, 4) + "\x20" + std::string(1, '\0') + char(name.size()) +
                           name + le(crc, 2);
  unsigned sum = 0;
  for (const unsigned char byte : body) sum += byte;
  return char(body.size()) + std::string(1, char(sum & 0xFF)) + body + data;
}

class ArchiveContentsTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = scratch_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  test_support::ScratchDir scratch_;
};

// An lzh's name is kept as the bytes of its header; a name that is no
// UTF-8 shows as Shift JIS, the code page lzh archives were made in.
TEST_F(ArchiveContentsTest, AnLzhKeepsTheBytesOfItsNamesAndShowsThemInItsCodePage) {
  const std::string hyouji = "\x95\x5C\x8E\xA6.txt";  // 表示.txt, whose 5Ch is no folder's end
  const std::string archive =
      write("a.lzh", LzhMember(hyouji, "sjis\n") + LzhMember("plain.txt", "plain\n") + '\0');
  const ArchiveListing listing = ListArchive(archive);
  EXPECT_EQ(listing.error, "");
  EXPECT_EQ(listing.format, ArchiveFormat::Lzh);
  ASSERT_EQ(listing.members.size(), 2u);
  // A level-0 header is DOS's: lha tools read its 5Ch as "/".
  EXPECT_EQ(listing.members[0].name, "\x95/\x8E\xA6.txt");
  EXPECT_EQ(listing.members[0].shown, "表示.txt");
  EXPECT_EQ(listing.members[0].size, 5u);
  EXPECT_EQ(listing.members[1].name, "plain.txt");
  EXPECT_EQ(listing.members[1].shown, "plain.txt");

  // The data as it is, up to a limit.
  ArchiveContents contents(archive);
  ASSERT_TRUE(contents.next());
  std::string data;
  EXPECT_TRUE(contents.read(
      [&](std::span<const char> block) {
        data.append(block.data(), block.size());
        return true;
      },
      3));
  EXPECT_EQ(data, "sji");
}

TEST_F(ArchiveContentsTest, WhatIsNoArchiveSaysSo) {
  const ArchiveListing listing = ListArchive(write("notes.txt", "just some text\n"));
  EXPECT_TRUE(listing.members.empty());
  EXPECT_NE(listing.error, "");
  EXPECT_NE(ListArchive(scratch_ / "missing.zip").error, "");
}

// Each de-archiver is given the name as it takes it.
TEST(MemberNameForTest, EachFamilyGetsTheNameAsItSpellsIt) {
  const auto tool = [](const char* program) {
    config::ToolConfig config;
    config.setProgramName(program);
    return config;
  };
  struct Case {
    const char* program;
    ArchiveType type;
    std::string stored, given;
  };
  const Case cases[] = {
      // lha reads each byte of an lzh's name as a letter of ISO-8859-1.
      {"jvlhax", ArchiveType::Lzh, "\x95\\\x8E\xA6.txt", "\xC2\x95\\\xC2\x8E\xC2\xA6.txt"},
      {"lha", ArchiveType::Lzh, "caf\xE9", "caf\xC3\xA9"},
      // 7z takes an lzh's "\" for a folder's end.
      {"jv7zx", ArchiveType::Lzh, "\x95\\\x8E\xA6.txt", "\x95/\x8E\xA6.txt"},
      {"7z", ArchiveType::Zip, "a\\b", "a\\b"},
      // The others take the bytes as stored.
      {"jvunzip", ArchiveType::Zip, "\xE6o\xE5.txt", "\xE6o\xE5.txt"},
      {"myunlzh", ArchiveType::Lzh, "caf\xE9", "caf\xE9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MemberNameFor(tool(c.program), c.type, c.stored), c.given) << c.program;
}

// The tree the list shows: every folder a name passes through, "./" and
// empty parts left out, and each name that is stored twice one entry.
TEST(MemberFoldersTest, NamesMakeTheFoldersTheyPassThrough) {
  ArchiveListing listing;
  const auto member = [&](std::string name, bool folder, int64_t modified) {
    ArchiveMember m;
    m.shown = m.name = std::move(name);
    m.folder = folder;
    m.modified = modified;
    m.size = 7;
    listing.members.push_back(m);
  };
  member("./top.txt", false, 100);
  member("own/", true, 50);
  member("own/in.txt", false, 300);
  member("deep//er/down.txt", false, 200);
  member("deep/er/late.txt", false, 400);
  member("top.txt", false, 500);
  const MemberFolders folders("/a.zip", listing);
  const toolkit::FolderSource source = folders.source();
  EXPECT_TRUE(source.isTop("/a.zip"));
  EXPECT_FALSE(source.isTop("/a.zip/deep"));

  const auto names = [&](const std::string& folder) {
    std::vector<os::ListedEntry> entries;
    EXPECT_TRUE(source.list(folder, entries)) << folder;
    std::vector<std::string> out;
    for (const os::ListedEntry& e : entries)
      out.push_back(e.name + (e.isDirectory() ? "/" : "") + "@" + std::to_string(e.modified));
    std::sort(out.begin(), out.end());
    return out;
  };
  // A folder the archive holds no member for has its newest member's time;
  // one it holds keeps its own.
  EXPECT_EQ(names("/a.zip"),
            (std::vector<std::string>{"deep/@400", "own/@50", "top.txt@100", "top.txt@500"}));
  EXPECT_EQ(names("/a.zip/deep"), (std::vector<std::string>{"er/@400"}));
  EXPECT_EQ(names("/a.zip/deep/er"), (std::vector<std::string>{"down.txt@200", "late.txt@400"}));
  EXPECT_EQ(folders.membersAt("/a.zip/top.txt"), (std::vector<size_t>{0, 5}));
  EXPECT_EQ(folders.membersAt("/a.zip/deep/er/down.txt"), (std::vector<size_t>{3}));
  EXPECT_TRUE(folders.membersAt("/a.zip/deep").empty());
  std::vector<os::ListedEntry> none;
  EXPECT_FALSE(source.list("/a.zip/nowhere", none));
}

}  // namespace
}  // namespace shell
