#include "shell/archive_type.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace shell {
namespace {

using namespace std::string_view_literals;

std::vector<unsigned char> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// A head of 512 bytes: the text, then zeros.
std::vector<unsigned char> Head(std::string_view start, size_t at = 0) {
  std::vector<unsigned char> head(512, 0);
  std::copy(start.begin(), start.end(), head.begin() + ptrdiff_t(at));
  return head;
}

TEST(ArchiveTypeTest, EachKindIsKnownByItsFirstBytes) {
  struct Case {
    std::vector<unsigned char> head;
    ArchiveType type;
  };
  const Case cases[] = {
      {Head("PK\x03\x04"sv), ArchiveType::Zip},
      {Head("PK\x05\x06"sv), ArchiveType::Zip},  // an empty zip
      {Head("7z\xBC\xAF\x27\x1C"sv), ArchiveType::SevenZip},
      {Head("\x21\x00-lh5-"sv), ArchiveType::Lzh},
      {Head("\x21\x00-lz4-"sv), ArchiveType::Lzh},
      {Head("\x60\xEA"sv), ArchiveType::Arj},
      {Head("\x1A\x08NAME.TXT\0"sv), ArchiveType::Arc},
      {Head("Rar!\x1A\x07\x00"sv), ArchiveType::Rar},
      {Head("Rar!\x1A\x07\x01\x00"sv), ArchiveType::Rar},
      {Head("MSCF\0\0\0\0"sv), ArchiveType::Cab},
      {Head("\x1F\x8B\x08"sv), ArchiveType::Gzip},
      {Head("BZh9"sv), ArchiveType::Bzip2},
      {Head("\xFD"
            "7zXZ\0"sv),
       ArchiveType::Xz},
      {Head("ustar"sv, 257), ArchiveType::Tar},
      // Near misses: a method past arc's, a name with no end, plain text.
      {Head("\x1A\x20NAME.TXT\0"sv), ArchiveType::Unknown},
      {Head("\x1A\x08"
            "ABCDEFGHIJKLMNOP"sv),
       ArchiveType::Unknown},
      {Head("just some text"sv), ArchiveType::Unknown},
      {{}, ArchiveType::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecogniseArchive(c.head, {}), c.type)
        << std::string(c.head.begin(), c.head.begin() + std::min<size_t>(c.head.size(), 12));
}

// A self-extracting zip is a program with the zip after it: its end record
// tells it, within the last 64 KiB and 22 bytes.
TEST(ArchiveTypeTest, AZipBehindAProgramIsKnownByItsEndRecord) {
  std::vector<unsigned char> tail = Bytes("...zip data...PK\x05\x06"sv);
  tail.resize(tail.size() + 18, 0);
  EXPECT_EQ(RecogniseArchive(Head("\x7F"
                                  "ELF"sv),
                             tail),
            ArchiveType::Zip);
  tail.resize(tail.size() - 1);  // one byte short of an end record
  EXPECT_EQ(RecogniseArchive(Head("\x7F"
                                  "ELF"sv),
                             tail),
            ArchiveType::Unknown);
}

// A 7z or RAR after a program is known by its mark followed by what the
// archive has next; the mark alone, as the program holds it to look for
// its archive, is none.
TEST(ArchiveTypeTest, A7zOrRarBehindAProgramIsKnownByWhatFollowsItsMark) {
  const auto program = [](std::string_view archive) {
    std::vector<unsigned char> file = Bytes("\177ELF...code..."sv);
    file.insert(file.end(), archive.begin(), archive.end());
    return file;
  };
  // A 7z start header whose next header (of 5 bytes, right after it) ends the file.
  const std::string sevenZip = std::string("7z\xBC\xAF\x27\x1C\x00\x04"sv) + std::string(4, '\0') +
                               std::string(8, '\0') + std::string("\x05\0\0\0\0\0\0\0"sv) +
                               std::string(4, '\0') + "next!";
  const std::string rar4 = std::string(
                               "Rar!\x1A\x07\x00"
                               "\xCF\x90\x73\x00\x00\x0D\x00"sv) +
                           "rest";
  const std::string rar5 = std::string(
                               "Rar!\x1A\x07\x01\x00"
                               "CRC!\x0A\x01"sv) +
                           "rest";
  struct Case {
    std::string archive;
    ArchiveType type;
  };
  const Case cases[] = {
      {sevenZip, ArchiveType::SevenZip},
      {sevenZip + "junk after", ArchiveType::Unknown},  // the next header does not end the file
      {std::string("7z\xBC\xAF\x27\x1C"sv) + " in the code", ArchiveType::Unknown},
      {rar4, ArchiveType::Rar},
      {rar5, ArchiveType::Rar},
      {std::string("Rar!\x1A\x07\x00"sv) + " in the code", ArchiveType::Unknown},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> file = program(c.archive);
    EXPECT_EQ(RecogniseBehindStub(file, file.size()), c.type) << c.archive;
  }
  // Only behind a program.
  const std::vector<unsigned char> text = Bytes("text " + sevenZip);
  EXPECT_EQ(RecogniseBehindStub(text, text.size()), ArchiveType::Unknown);
}

}  // namespace
}  // namespace shell
