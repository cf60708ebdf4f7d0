/*
 * Checks the byte layout of the two configuration records against offsets and capacities listed in
 * tables, one row for each string field. Four shared tests run on every row: reading, storing,
 * refusing a long value and capping a bad length byte. The storing tests compare whole images, so
 * a write outside the field fails them. The log flag, the zero start, UTF-8 names and the file
 * extensions have separate tests.
 */
#include "config/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/tool_kind.h"

namespace {

using config::DefaultsRecord;
using config::ToolConfig;
using config::ToolKind;

// Fills a record's image with distinct non-zero bytes so that any byte a
// setter touches outside its own field shows.
template <typename Record>
Record PatternRecord() {
  typename Record::Bytes bytes;
  // Values run from 1 to 251 and repeat only after 251 bytes: index 0 gives 1, index 1 gives 8,
  // index 36 gives 252 % 251 + 1 = 2.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 7) % 251 + 1);
  return Record(bytes);
}

std::string Text(size_t length) {
  std::string s;
  // The letters follow the position, starting again at "A" after 26, so a shifted or shortened
  // copy does not compare equal.
  for (size_t i = 0; i < length; ++i) s += char('A' + i % 26);
  return s;
}

// Offsets and capacities written out here as the file layout has them, not
// taken from the code under test.
template <typename Record>
struct FieldCase {
  std::string name;
  size_t offset;
  // Text bytes only; the length byte comes on top. ProgramDir at 22 with 79 therefore ends before
  // 22 + 1 + 79 = 102, where the next field starts.
  size_t capacity;
  // A std::function takes both a pointer to a member function and a lambda, which the path fields
  // need because their accessors also ask for the kind.
  std::function<std::string(const Record&)> get;
  std::function<bool(Record&, std::string_view)> set;
};

// GoogleTest finds this overload by the argument's type and uses it to name the field in failure
// messages.
template <typename Record>
void PrintTo(const FieldCase<Record>& c, std::ostream* os) {
  *os << c.name << " at " << c.offset;
}

FieldCase<DefaultsRecord> DefaultPathCase(const char* name, ToolKind kind, size_t offset) {
  // The kind is captured by value because the lambdas outlive this call.
  return {name, offset, 79, [kind](const DefaultsRecord& r) { return r.defaultPath(kind); },
          [kind](DefaultsRecord& r, std::string_view v) { return r.setDefaultPath(kind, v); }};
}

// The path fields follow one another 80 bytes apart, except PkLiteDefault: CleanDefault ends
// before 582, and this one starts at 826.
std::vector<FieldCase<DefaultsRecord>> DefaultsFields() {
  return {
      {"ProgramDir", 22, 79, &DefaultsRecord::programDir, &DefaultsRecord::setProgramDir},
      DefaultPathCase("ArchiveDefault", config::tkArchive, 102),
      DefaultPathCase("UnarchiveDefault", config::tkUnarchive, 182),
      DefaultPathCase("ViewerDefault", config::tkViewer, 262),
      DefaultPathCase("ExeMakerDefault", config::tkExeMaker, 342),
      DefaultPathCase("ScanDefault", config::tkScan, 422),
      DefaultPathCase("CleanDefault", config::tkClean, 502),
      DefaultPathCase("PkLiteDefault", config::tkPkLite, 826),
      {"LogFileName", 987, 12, &DefaultsRecord::logFileName, &DefaultsRecord::setLogFileName},
      {"DefaultExt", 1000, 3, &DefaultsRecord::defaultExt, &DefaultsRecord::setDefaultExt},
  };
}

// Description has the largest capacity a length byte can express, 255, and so ends before 80 + 1 +
// 255 = 336.
std::vector<FieldCase<ToolConfig>> ToolConfigFields() {
  return {
      {"ConfigFileName", 0, 79, &ToolConfig::configFileName, &ToolConfig::setConfigFileName},
      {"Description", 80, 255, &ToolConfig::description, &ToolConfig::setDescription},
      {"ProgramPath", 336, 79, &ToolConfig::programPath, &ToolConfig::setProgramPath},
      {"ProgramName", 416, 8, &ToolConfig::programName, &ToolConfig::setProgramName},
      {"Options", 425, 40, &ToolConfig::options, &ToolConfig::setOptions},
      {"TargetDir", 466, 79, &ToolConfig::targetDir, &ToolConfig::setTargetDir},
  };
}

template <typename Record>
class StringFieldTest : public ::testing::TestWithParam<FieldCase<Record>> {
 protected:
  // A value set lands as length byte + text at the field's offset, and every
  // other byte, the rest of the field included, is as it was.
  void ExpectStored(std::string_view value) {
    // The base class depends on the template parameter, so GetParam() is found only through this.
    const auto& c = this->GetParam();
    Record record = PatternRecord<Record>();
    // Starts from the same pattern as the record, so the bytes after a short value are expected to
    // keep their old content.
    auto expected = record.bytes();
    expected[c.offset] = uint8_t(value.size());
    std::copy(value.begin(), value.end(), expected.begin() + ptrdiff_t(c.offset + 1));

    ASSERT_TRUE(c.set(record, value)) << value;
    EXPECT_EQ(record.bytes(), expected) << value;
    EXPECT_EQ(c.get(record), value);
  }

  // A value that is too long is refused whole, not cut to fit, and even the length byte stays.
  void ExpectRefused(std::string_view value) {
    const auto& c = this->GetParam();
    Record record = PatternRecord<Record>();
    const auto before = record.bytes();
    EXPECT_FALSE(c.set(record, value)) << value.size() << " characters";
    EXPECT_EQ(record.bytes(), before);
  }

  // A damaged length byte reads as the capacity: exactly the field's own text
  // bytes, never the next field's.
  void ExpectLengthCapped(uint8_t length) {
    const auto& c = this->GetParam();
    Record record = PatternRecord<Record>();
    record.bytes()[c.offset] = length;
    // Built from the raw bytes: ProgramName with a length byte of 9 or 255 must give the 8 bytes
    // from 417 to 424, and not the one at 425 that belongs to Options.
    std::string expected(reinterpret_cast<const char*>(record.bytes().data() + c.offset + 1),
                         c.capacity);
    EXPECT_EQ(c.get(record), expected) << "length byte " << int(length);
  }

  void ExpectReadAtOffset(std::string_view value) {
    const auto& c = this->GetParam();
    // The bytes are placed by hand, so a getter and a setter that share a wrong offset cannot hide
    // each other's error.
    Record record;
    record.bytes()[c.offset] = uint8_t(value.size());
    std::copy(value.begin(), value.end(), record.bytes().begin() + ptrdiff_t(c.offset + 1));
    EXPECT_EQ(c.get(record), value);
  }
};

using DefaultsFieldTest = StringFieldTest<DefaultsRecord>;
using ToolConfigFieldTest = StringFieldTest<ToolConfig>;

// TEST_P needs a fixture by name, so a macro gives both fixtures the same four tests. Text(300)
// catches a length cut to one byte: 300 - 256 = 44 would seem to fit most fields. The capacity
// test before ExpectLengthCapped leaves out 255, where adding 1 would wrap to a length of 0.
#define STRING_FIELD_TESTS(Fixture)                                                      \
  TEST_P(Fixture, ReadsLengthByteAndTextAtItsOffset) {                                   \
    ExpectReadAtOffset(Text(GetParam().capacity));                                       \
    ExpectReadAtOffset("x");                                                             \
    ExpectReadAtOffset("");                                                              \
  }                                                                                      \
  TEST_P(Fixture, SetWritesOnlyLengthAndTextKeepingTheTail) {                            \
    ExpectStored(Text(GetParam().capacity));                                             \
    ExpectStored("ab");                                                                  \
    ExpectStored("");                                                                    \
  }                                                                                      \
  TEST_P(Fixture, RefusesValueLongerThanCapacity) {                                      \
    ExpectRefused(Text(GetParam().capacity + 1));                                        \
    ExpectRefused(Text(300));                                                            \
  }                                                                                      \
  TEST_P(Fixture, LengthByteAboveCapacityReadsAsCapacity) {                              \
    if (GetParam().capacity < 255) ExpectLengthCapped(uint8_t(GetParam().capacity + 1)); \
    ExpectLengthCapped(255);                                                             \
  }

STRING_FIELD_TESTS(DefaultsFieldTest)
STRING_FIELD_TESTS(ToolConfigFieldTest)

INSTANTIATE_TEST_SUITE_P(Layout, DefaultsFieldTest, ::testing::ValuesIn(DefaultsFields()),
                         [](const auto& info) { return info.param.name; });
// The function at the end names each run after its field, so field names must be unique within a
// table and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Layout, ToolConfigFieldTest, ::testing::ValuesIn(ToolConfigFields()),
                         [](const auto& info) { return info.param.name; });

TEST(DefaultsRecordTest, KeepLogIsByte986AndAnyNonZeroIsTrue) {
  struct Case {
    uint8_t byte;
    bool keep;
  };
  // 0x80 and 0xFF show that the whole byte counts, not just its lowest bit.
  for (Case c : {Case{0, false}, Case{1, true}, Case{0x80, true}, Case{0xFF, true}}) {
    DefaultsRecord record;
    record.bytes()[986] = c.byte;
    EXPECT_EQ(record.keepLog(), c.keep) << int(c.byte);
  }

  // The pattern puts 126 at byte 986, neither 0 nor 1, so the first call has to write to pass.
  DefaultsRecord record = PatternRecord<DefaultsRecord>();
  auto expected = record.bytes();
  record.setKeepLog(true);
  expected[986] = 1;
  EXPECT_EQ(record.bytes(), expected);
  record.setKeepLog(false);
  expected[986] = 0;
  EXPECT_EQ(record.bytes(), expected);
}

TEST(RecordTest, NewRecordsAreAllZero) {
  DefaultsRecord defaults;
  for (uint8_t b : defaults.bytes()) ASSERT_EQ(b, 0);
  ToolConfig config;
  for (uint8_t b : config.bytes()) ASSERT_EQ(b, 0);
}

// Names are kept in the host's bytes: a UTF-8 name is stored as its bytes and
// its capacity counts bytes.
TEST(RecordTest, TextsAreStoredAsTheirBytes) {
  ToolConfig config;
  // "\xC3\x84" is one letter in two bytes, and "rger" adds four. The escape ends at "r" because
  // that is no hexadecimal digit.
  ASSERT_TRUE(config.setProgramName("\xC3\x84rger"));  // 6 bytes
  EXPECT_EQ(config.bytes()[416], 6);
  EXPECT_EQ(config.bytes()[417], 0xC3);
  EXPECT_EQ(config.bytes()[418], 0x84);
  EXPECT_EQ(config.programName(), "\xC3\x84rger");
  // Four letters of two bytes and an "x" are only five characters, but their 9 bytes exceed the
  // capacity of 8.
  EXPECT_FALSE(config.setProgramName("\xC3\x84\xC3\x84\xC3\x84\xC3\x84x"));  // 9 bytes
}

TEST(ToolKindTest, EachKindHasItsExtension) {
  struct Case {
    ToolKind kind;
    std::string_view extension;
  };
  const Case cases[] = {
      {config::tkArchive, ".ZFG"},  {config::tkUnarchive, ".UFG"}, {config::tkViewer, ".VFG"},
      {config::tkExeMaker, ".XFG"}, {config::tkScan, ".RFG"},      {config::tkClean, ".LFG"},
      {config::tkPkLite, ".TFG"},
  };
  // Fails when a kind is added to kAllToolKinds without a row here.
  ASSERT_EQ(std::size(cases), config::kAllToolKinds.size());
  for (const Case& c : cases) EXPECT_EQ(config::Extension(c.kind), c.extension) << int(c.kind);
}

}  // namespace
