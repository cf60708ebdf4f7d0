#include "shell/append_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell_test {
namespace {

using Bytes = std::vector<unsigned char>;

void PutLittle(Bytes& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)(value >> (8 * i)));
}

// A zip's end record: the central directory's size and offset, and a comment.
Bytes EndRecord(uint32_t directorySize, uint32_t directoryOffset, const std::string& comment = "") {
  Bytes record = {'P', 'K', 5, 6, 0, 0, 0, 0, 1, 0, 1, 0};
  PutLittle(record, directorySize, 4);
  PutLittle(record, directoryOffset, 4);
  PutLittle(record, comment.size(), 2);
  record.insert(record.end(), comment.begin(), comment.end());
  return record;
}

// The zip64 end record at `at`, with the directory's offset, and the
// locator that names it.
Bytes Zip64Records(uint64_t at, uint64_t directoryOffset) {
  Bytes records = {'P', 'K', 6, 6};
  PutLittle(records, 44, 8);
  records.resize(records.size() + 36, 0);  // versions, disks, counts, size
  PutLittle(records, directoryOffset, 8);
  records.insert(records.end(), {'P', 'K', 6, 7, 0, 0, 0, 0});
  PutLittle(records, at, 8);
  PutLittle(records, 1, 4);
  return records;
}

// How far back an append writes, told from the end records of archives of
// every kind, whatever comes before the part of the file looked at.
TEST(ZipBytesAfterMembers, FollowTheEndRecords) {
  struct Case {
    const char* what;
    Bytes tail;
    uint64_t fileSize;
    std::optional<uint64_t> bytes;
  };
  const auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Bytes directory(100, 'd');
  const Case cases[] = {
      {"plain", join(directory, EndRecord(100, 900)), 1122, 222},
      {"with a comment that holds the mark",
       join(directory, EndRecord(100, 900, "PK\x05\x06 and twenty bytes more after it")), 1163,
       263},
      {"zip64",
       join(join(directory, Zip64Records(5000000100, 5000000000)),
            EndRecord(0xFFFFFFFF, 0xFFFFFFFF)),
       5000000100 + 76 + 22, 100 + 76 + 22},
      {"no end record", directory, 5000, std::nullopt},
      {"a directory past the end", EndRecord(100, 9000), 1000, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::ZipBytesAfterMembers(c.tail, c.fileSize), c.bytes) << c.what;
}

}  // namespace
}  // namespace shell_test
