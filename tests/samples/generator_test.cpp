/*
 * Runs the sample generator as a separate process in a temporary directory and checks the files it
 * leaves byte by byte. The tests start it through generate(), look at the exit code, then take the
 * results apart with TextAt and ZeroFrom at fixed offsets. Configuration records are 546 bytes and
 * the defaults file 1004, and both sizes are asserted before fields are read. Later tests cover a
 * second run over existing files, a refused directory name and texts too long for their field.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "samples/sample_set.h"
#include "tests/config/temp_dir.h"
#include "tests/samples/run_program.h"

namespace samples_test {
namespace {

using config_test::Bytes;
using config_test::ReadFile;
using config_test::WriteFile;

// A length-prefixed text as it stands in the file, read by offset and
// capacity, so the layout is checked apart from the record code.
std::string TextAt(const Bytes& bytes, size_t offset, size_t capacity) {
  // The whole capacity must lie in the file, not just the used length. The last field of a record
  // just fits: 466 + 1 + 79 = 546. Errors come back as bracketed text, so a comparison fails with
  // a readable value instead of reading out of range.
  if (offset + 1 + capacity > bytes.size()) return "<outside the file>";
  const size_t length = bytes[offset];
  if (length > capacity) return "<length byte too large>";
  return std::string(bytes.begin() + long(offset) + 1, bytes.begin() + long(offset + 1 + length));
}

// Whether every byte of [from, to) is zero: the tails of texts and the
// reserved areas of a new record.
bool ZeroFrom(const Bytes& bytes, size_t from, size_t to) {
  // Bytes past the end of the file are not looked at and count as zero, so callers assert the file
  // size first.
  for (size_t i = from; i < to && i < bytes.size(); ++i)
    if (bytes[i] != 0) return false;
  return true;
}

class GeneratorTest : public config_test::InTempDir {
 protected:
  // Ends in a slash so that file names can be appended directly. It matches generate("work") only,
  // whose relative name is resolved against the current directory.
  std::string work() const { return dir() + "/work/"; }
  ProgramResult generate(const std::string& where) {
    return RunProgram({MAKE_SAMPLES_PATH, where});
  }
};

struct ConfigCase {
  std::string file, description, programPath, programName, options, target;
};

TEST_F(GeneratorTest, ConfigurationFieldsStandAtTheirOffsetsWithZeroTails) {
  ASSERT_EQ(generate("work").exitCode, 0);
  const std::string w = work();
  // The expected texts are written out instead of taken from Samples(), so a change to the set
  // shows up here. The clamscan options must fit 40 characters: "-d " and "jevo.ndb" take 11 and
  // "/work/" takes 6, which leaves at most 23 for dir().
  const std::vector<ConfigCase> cases = {
      {"ZIP.ZFG", "zip: adds each file to a .zip, without its path", "", "zip", "-j",
       w + "archives/"},
      {"UNZIP.UFG", "unzip into the target folder, overwriting", w + "bin/", "jvunzip", "-o",
       w + "extract/"},
      {"ZIPLIST.VFG", "unzip -l: the names, sizes and dates of a .zip", "", "unzip", "-l",
       w + "archives/"},
      {"ZIPSFX.XFG", "unzipsfx + zip -A: a .zip that unpacks itself", w + "bin/", "jvsfx", "",
       w + "sfx/"},
      {"CLAMSCAN.RFG", "clamscan of the scan folder, demo signatures", "", "clamscan",
       "-d " + w + "jevo.ndb", w + "scan"},
      {"CLAMCLN.LFG", "removes infected files (of the named virus)", w + "bin/", "jvclean",
       "-d " + w + "jevo.ndb", w + "scan"},
      {"GZEXE.TFG", "gzexe: a program that unpacks itself to run", w + "bin/", "jvgzexe", "",
       w + "demo/"},
  };
  struct Field {
    size_t offset, capacity;
  };
  // A field takes one length byte plus its capacity, so the next starts at offset + 1 + capacity:
  // 0 + 1 + 79 = 80, then 80 + 1 + 255 = 336, and so on to 546 without gaps.
  constexpr Field kName{0, 79}, kDescription{80, 255}, kPath{336, 79}, kProgram{416, 8},
      kOptions{425, 40}, kTarget{466, 79};
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = ReadFile(w + c.file);
    ASSERT_EQ(bytes.size(), 546u);
    const std::string base = c.file.substr(0, c.file.find('.'));
    const std::vector<std::pair<Field, std::string>> expected = {
        {kName, base},          {kDescription, c.description},
        {kPath, c.programPath}, {kProgram, c.programName},
        {kOptions, c.options},  {kTarget, c.target}};
    // The tail begins after the expected text; for an empty text it is the whole capacity.
    for (const auto& [field, text] : expected) {
      EXPECT_EQ(TextAt(bytes, field.offset, field.capacity), text) << "at " << field.offset;
      EXPECT_TRUE(
          ZeroFrom(bytes, field.offset + 1 + text.size(), field.offset + 1 + field.capacity))
          << "tail of the field at " << field.offset;
    }
  }
}

TEST_F(GeneratorTest, EverySampleIsMadeUnderItsOwnNameWithAProgramNameThatFits) {
  ASSERT_EQ(generate("work").exitCode, 0);
  for (const samples::Sample& sample : samples::Samples()) {
    const std::string file = samples::FileName(sample);
    SCOPED_TRACE(file);
    const Bytes bytes = ReadFile(work() + file);
    ASSERT_EQ(bytes.size(), 546u);
    // The name inside the record and the extension of its kind must together give the file's own
    // name.
    EXPECT_EQ(TextAt(bytes, 0, 79) + std::string(config::Extension(sample.kind)), file);
    EXPECT_LE(sample.name.size(), 8u);
    EXPECT_EQ(TextAt(bytes, 416, 8), sample.program);
    // A wrapped sample names a script of the source tree's bin folder, so a renamed script has to
    // be renamed in the set too.
    if (sample.wrapped) {
      const std::string wrapper =
          std::string(SAMPLES_SOURCE_DIR) + "/bin/" + std::string(sample.program);
      EXPECT_TRUE(std::filesystem::exists(wrapper)) << wrapper;
    }
  }
  for (const char* folder : {"archives", "extract", "sfx", "demo"})
    EXPECT_TRUE(std::filesystem::is_directory(work() + folder)) << folder;
}

TEST_F(GeneratorTest, DefaultsFileNamesTheZipFamilyKeepsALogAndLeavesReservedBytesZero) {
  ASSERT_EQ(generate("work").exitCode, 0);
  const Bytes bytes = ReadFile(work() + "JVCFG.dta");
  ASSERT_EQ(bytes.size(), 1004u);
  const std::string w = work();
  const std::vector<std::pair<size_t, std::string>> paths = {
      {22, w},
      {102, w + "ZIP.ZFG"},
      {182, w + "UNZIP.UFG"},
      {262, w + "ZIPLIST.VFG"},
      {342, w + "ZIPSFX.XFG"},
      {422, w + "CLAMSCAN.RFG"},
      {502, w + "CLAMCLN.LFG"},
      {826, w + "GZEXE.TFG"},
  };
  // A path field spans 80 bytes with its length byte, hence the steps of 80 from 22 to 502 and the
  // tail ending at offset + 80.
  for (const auto& [offset, text] : paths) {
    EXPECT_EQ(TextAt(bytes, offset, 79), text) << "at " << offset;
    EXPECT_TRUE(ZeroFrom(bytes, offset + 1 + text.size(), offset + 80)) << "tail at " << offset;
  }
  EXPECT_EQ(bytes[986], 1) << "KeepLog";
  EXPECT_EQ(TextAt(bytes, 987, 12), "JEVO.LOG");
  EXPECT_EQ(TextAt(bytes, 1000, 3), "zip");
  // These ranges lie between the fields checked above: before the first path at 22, from 502 + 80
  // = 582 to the path at 826, and from 826 + 80 = 906 to the flag at 986.
  EXPECT_TRUE(ZeroFrom(bytes, 0, 22));
  EXPECT_TRUE(ZeroFrom(bytes, 582, 826));
  EXPECT_TRUE(ZeroFrom(bytes, 906, 986));
}

TEST_F(GeneratorTest, SecondRunMakesOnlyWhatIsMissing) {
  ASSERT_EQ(generate("work").exitCode, 0);
  // The replacements keep the real sizes, 546 and 1004, so a generator that judged a file by its
  // size would not notice them.
  const Bytes changed = config_test::Pattern(546);
  WriteFile(work() + "ZIP.ZFG", changed);
  const Bytes defaults = config_test::Pattern(1004, 3);
  WriteFile(work() + "JVCFG.dta", defaults);
  std::filesystem::remove(work() + "UNZIP.UFG");

  const ProgramResult again = generate("work");
  EXPECT_EQ(again.exitCode, 0);
  // Compared as a whole, so a line about any file that was kept would fail the test.
  EXPECT_EQ(again.output, "made UNZIP.UFG\n");
  EXPECT_EQ(ReadFile(work() + "ZIP.ZFG"), changed);
  EXPECT_EQ(ReadFile(work() + "JVCFG.dta"), defaults);
  EXPECT_EQ(ReadFile(work() + "UNZIP.UFG").size(), 546u);
}

TEST_F(GeneratorTest, WorkingDirectoryThatWouldNeedQuotingIsRefused) {
  const ProgramResult result = generate("my work");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("choose a plainer working directory"), std::string::npos)
      << result.output;
  EXPECT_FALSE(std::filesystem::exists("my work"));
}

TEST_F(GeneratorTest, TextThatDoesNotFitIsRefusedNotCutAndTheRestIsMade) {
  // A working directory of 60 characters: "-d " + it + "jevo.ndb" passes
  // the 40 characters of Options, while its paths fit their 79.
  ASSERT_LT(dir().size(), 50u);
  // The two slashes account for the 2: with a dir() of 20 characters the name gets 38, and 20 + 1
  // + 38 + 1 = 60. The options then need 3 + 60 + 8 = 71 characters. The assertion above also
  // keeps this unsigned subtraction from wrapping round.
  const std::string name(60 - dir().size() - 2, 'w');
  const std::string w = dir() + "/" + name + "/";
  const ProgramResult result = generate(name);
  // Differs from the 1 of a refused directory: here the run goes on past the samples that do not
  // fit.
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.output.find("CLAMSCAN.RFG not made: Options"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("CLAMCLN.LFG not made: Options"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(w + "CLAMSCAN.RFG"));
  EXPECT_FALSE(std::filesystem::exists(w + "CLAMCLN.LFG"));
  EXPECT_EQ(ReadFile(w + "ZIP.ZFG").size(), 546u);
  EXPECT_EQ(ReadFile(w + "JVCFG.dta").size(), 1004u);
}

}  // namespace
}  // namespace samples_test
