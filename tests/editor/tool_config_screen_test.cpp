/*
 * Plays scripted keystrokes into the configuration screen and checks three things: the cells and
 * colours it shows, the record files it writes, and the records it leaves in memory. The calls
 * key, keys, type and then queue steps, and run() plays them in order. A then body therefore
 * executes during run(), between the keys around it, and whatever it captures by reference must
 * live until that call. Tests prepare their files before run(), look at the screen or disk inside
 * then, and look at the final files and config::LoadedConfigs() after it.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/tool_config_screen.h"
#include "tests/editor/jvcfg_fixture.h"

namespace editor_test {
namespace {

using config::ToolConfig;
using terminal::kbCtrlY;
using terminal::kbDown;
using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbF1;
using terminal::kbF2;
using terminal::kbF9;
using terminal::kbUp;

// A wrong file size is reported without stopping, since a fatal assertion cannot be used in a
// function that returns a value. The copy is bounded by the shorter of file and record, so a short
// file leaves zero bytes at the end of the image and a long one is cut.
ToolConfig ReadConfig(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  EXPECT_EQ(bytes.size(), ToolConfig::kSize) << path;
  ToolConfig::Bytes image{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  return ToolConfig(image);
}

Bytes BytesOf(const ToolConfig& config) {
  return Bytes(config.bytes().begin(), config.bytes().end());
}

class ToolConfigScreenTest : public JvcfgTest {
 protected:
  // The base set-up has to come first: "tools" is made relative to the current directory, while
  // tools() names it below dir(), and the two agree only once dir() is current.
  void SetUp() override {
    JvcfgTest::SetUp();
    std::filesystem::create_directory("tools");
  }
  std::string tools() const { return dir() + "/tools"; }
  // Reads the file and not config::Defaults(), so a test can tell what reached the disk from what
  // changed only in memory. The size is not checked here; bytes missing from a short file read as
  // zero.
  config::DefaultsRecord defaultsOnDisk() {
    const Bytes bytes = ReadFile("JVCFG.dta");
    config::DefaultsRecord::Bytes image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return config::DefaultsRecord(image);
  }
  // A configuration file in the program directory.
  void writeConfig(const std::string& name, const std::string& description) {
    // The name goes into the record as well as the file name, so a screen that loads this file and
    // saves with F2 comes back to the same path and has to ask before overwriting.
    ToolConfig c;
    c.setConfigFileName(name);
    c.setDescription(description);
    WriteFile(programDir() + name + ".ZFG", BytesOf(c));
  }
};

TEST_F(ToolConfigScreenTest, ScreenShowsItsFrameTextsAndFieldsInTheirColours) {
  key(kNewJv);
  then([&] {
    // row takes the line first, then the first and last column, counted from 1 and both included:
    // columns 1 to 34 hold the 34 characters of this title. attrAt takes the column first and the
    // line second.
    EXPECT_EQ(row(1, 1, 34), "Creating New Archive Configuration");
    EXPECT_EQ(row(3, 2, 2), "┌");
    EXPECT_EQ(row(3, 74, 74), "┐");
    EXPECT_EQ(row(20, 2, 2), "└");
    EXPECT_EQ(row(3, 28, 47), "Configure JV Program");
    EXPECT_EQ(attrAt(28, 3), 0x1F);
    EXPECT_EQ(attrAt(20, 4), 0x1E);
    EXPECT_EQ(row(5, 4, 19), "Jv Program Path:");
    EXPECT_EQ(row(7, 4, 19), "Jv Program Name:");
    EXPECT_EQ(row(9, 4, 19), "Jv to Directory:");
    EXPECT_EQ(row(7, 34, 41), "Options:");
    EXPECT_EQ(row(11, 4, 27), "Configuration File Name:");
    EXPECT_EQ(row(13, 4, 37), "Description of this Configuration:");
    EXPECT_EQ(row(15, 4, 4), "┌");
    EXPECT_EQ(row(19, 71, 71), "┘");
    EXPECT_EQ(attrAt(4, 15), 0x1B);
    const std::string line1 = " Enter Options required.     Include a Name for Config File.";
    const std::string line2 = " Save to Disk: F2.    Save as Default: F9.     Hit ESC to Quit.";
    // The text starts in column 6, so its last column is 6 + size - 1, written as 5 + size.
    EXPECT_EQ(row(16, 6, 5 + int(line1.size())), line1);
    EXPECT_EQ(row(18, 6, 5 + int(line2.size())), line2);
    EXPECT_EQ(attrAt(7, 16), 0x1F);
    EXPECT_EQ(row(25, 1, 28), "Enter Program Drive and Path");
    // Field 1 is being edited; the others in 07h, the options field in 0Bh.
    EXPECT_EQ(attrAt(kPathField.x, kPathField.y), 0x30);
    // The path field is 45 cells wide: x + 44 is its last cell in the editing colour, and x + 45
    // already has the window's own 1Eh. The pair fails if the field is drawn one cell too wide or
    // too narrow.
    EXPECT_EQ(attrAt(kPathField.x + 44, kPathField.y), 0x30);
    EXPECT_EQ(attrAt(kPathField.x + 45, kPathField.y), 0x1E);
    for (const Place& p : {kNameField, kTargetField, kConfigNameField, kDescriptionField})
      EXPECT_EQ(attrAt(p.x + p.width - 1, p.y), 0x07) << p.y;
    // Same edge check for the options field, which shows 28 cells although its record text can
    // hold 40 bytes.
    EXPECT_EQ(attrAt(kOptionsField.x + 27, kOptionsField.y), 0x0B);
    EXPECT_EQ(attrAt(kOptionsField.x + 28, kOptionsField.y), 0x1E);
    EXPECT_EQ(attrAt(76, 5), 0x08);  // shadow
  });
  toOptionsField();
  then([&] {
    EXPECT_EQ(attrAt(kOptionsField.x, kOptionsField.y), 0x30);
    EXPECT_EQ(row(25, 1, 53), "Enter any of the Command Options Desired. F1:Help On.");
  });
  keys({kbDown});
  // The target field is edited in 2Fh, where the path and options fields have 30h.
  then([&] { EXPECT_EQ(attrAt(kTargetField.x, kTargetField.y), 0x2F); });
  keys({kbEsc});
  then([&] {
    EXPECT_EQ(row(1), Padded("JEVO Configuration Menu", 80));
    EXPECT_EQ(row(25, 1, 24), "Add New JV Configuration");
  });
  quit();
  EXPECT_EQ(run(), 0);
}

TEST_F(ToolConfigScreenTest, NewConfigIsSavedWithF2AskedBeforeOverwritingAndMadeDefaultWithF9) {
  const std::string zfg = programDir() + "ZIP.ZFG";
  key(kNewJv);
  // Typed without a closing slash; leaving the field adds it, and the saved record must hold the
  // path with the slash.
  type(tools());
  keys({kbEnter});
  then([&] {
    EXPECT_EQ(Shown(kPathField), Padded(tools() + "/", 45));
    EXPECT_EQ(row(25, 1, 40), "Enter Program Name. (Without Extension) ");
  });
  type("nosuch");
  keys({kbEnter});
  then([&] { EXPECT_TRUE(messageBox("PROGRAM NOT FOUND...", " Entry Error ")); });
  keys({kbEnter});
  // The message is only a warning. Closing it leaves the cursor in the options field, the one
  // after the name, and "nosuch" is still saved below.
  then([&] { EXPECT_EQ(screen().cursor().x, kOptionsField.x); });  // editing goes on
  type("-a -r");
  keys({kbEnter});
  type("out");
  keys({kbEnter});
  then([&] { EXPECT_EQ(Shown(kTargetField), Padded("out/", 45)); });
  type("ZIP");
  keys({kbEnter});
  type("Zip archives");
  keys({kbF2});
  then([&] {
    // Read while the screen is still open, which shows that F2 writes at once, takes in the
    // description still being edited and does not wait for Esc. No question came up because
    // ZIP.ZFG did not exist yet.
    const ToolConfig saved = ReadConfig(zfg);
    EXPECT_EQ(saved.programPath(), tools() + "/");
    EXPECT_EQ(saved.programName(), "nosuch");
    EXPECT_EQ(saved.options(), "-a -r");
    EXPECT_EQ(saved.targetDir(), "out/");
    EXPECT_EQ(saved.configFileName(), "ZIP");
    EXPECT_EQ(saved.description(), "Zip archives");
  });
  // A changed description, F2 again, answered N: nothing written.
  type("Changed");
  keys({kbF2});
  then([&] { EXPECT_NE(row(11).find(" File exists, Overwrite? <Y/N>:"), std::string::npos); });
  type("n");
  keys({kbEnter});
  then([&] {
    // Answering N keeps the file but also keeps the edit: "Changed" replaced the old text on the
    // screen and stays there, so screen and file now differ. The F9 step below depends on that
    // difference.
    EXPECT_EQ(ReadConfig(zfg).description(), "Zip archives");
    EXPECT_EQ(Shown(kDescriptionField), Padded("Changed", 29));
  });
  // F9 names the file as the default and edits it as saved from then on.
  keys({kbF9});
  then([&] {
    EXPECT_EQ(defaultsOnDisk().defaultPath(config::tkArchive), zfg);
    EXPECT_EQ(config::Defaults().defaultPath(config::tkArchive), zfg);
    // The unsaved "Changed" is dropped, because F9 brings back the contents of the file and does
    // not write the screen's edits to it.
    EXPECT_EQ(Shown(kDescriptionField), Padded("Zip archives", 29));
  });
  keys({kbEsc});
  then([&] { EXPECT_EQ(config::LoadedConfigs()[config::tkArchive], ReadConfig(zfg)); });
  quit();
  EXPECT_EQ(run(), 0);
  // A literal size, where ReadConfig compares with ToolConfig::kSize: a change of that constant
  // would still agree with itself but fail here, as the file format is fixed at 546 bytes.
  EXPECT_EQ(ReadFile(zfg).size(), 546u);
}

TEST_F(ToolConfigScreenTest, OverwriteAnsweredYesReplacesTheFile) {
  // The file must exist before F2, or there would be no question and the "y" would be typed into
  // the description.
  writeConfig("ZIP", "old");
  key(kNewJv);
  toConfigNameField();
  type("ZIP");
  keys({kbDown});
  type("new");
  keys({kbF2});
  type("y");
  keys({kbEnter, kbEsc});
  quit();
  run();
  EXPECT_EQ(ReadConfig(programDir() + "ZIP.ZFG").description(), "new");
}

// A configuration that cannot be written is named in the message, and the
// screen keeps what was typed, so it can be saved under another name.
TEST_F(ToolConfigScreenTest, ASaveThatCannotWriteSaysWhereAndKeepsTheEditsForAnotherName) {
  writeConfig("ZIP", "old");
  // Readable but not writable: the question whether to overwrite still comes, and the failure
  // shows only after the "y".
  ASSERT_EQ(::chmod((programDir() + "ZIP.ZFG").c_str(), 0444), 0);
  key(kNewJv);
  toConfigNameField();
  type("ZIP");
  keys({kbDown});
  type("kept");
  keys({kbF2});
  type("y");
  keys({kbEnter});
  // Two messages follow one failed save, first the general one and, after Enter, one with the
  // path. Each needs its own Enter before keys reach the fields again.
  then([&] { EXPECT_TRUE(messageBox("ERROR OPENING FILE...", " FILE ERROR ")); });
  keys({kbEnter});
  then([&] {
    EXPECT_TRUE(
        messageBox("NOT SAVED, READ-ONLY FILE: " + programDir() + "ZIP.ZFG", " FILE ERROR "));
  });
  keys({kbEnter});
  then([&] { EXPECT_EQ(Shown(kDescriptionField), Padded("kept", 29)); });
  // Up goes from the description to the configuration name, where typing replaces "ZIP". ZIP2.ZFG
  // does not exist, so this F2 asks nothing and Esc can follow directly.
  keys({kbUp});
  type("ZIP2");
  keys({kbF2, kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(ReadConfig(programDir() + "ZIP.ZFG").description(), "old");
  EXPECT_EQ(ReadConfig(programDir() + "ZIP2.ZFG").description(), "kept");
}

// A field shows in its one reading: a description written on DOS as PC
// characters, control bytes as PC characters in either reading, UTF-8 as
// it is; an edit of another field writes each back byte for byte.
TEST_F(ToolConfigScreenTest, RecordTextsShowInTheirReadingAndComeBackByteForByte) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\xe9A" and
  // "\x7fe" would each be read as one overlong escape. The text after the split keeps the byte
  // values as meant.
  const struct {
    const char* name;
    std::string description;
    const char* shown;
  } cases[] = {
      {"PC bytes",
       "\x82\xe9"
       "A \xda\xc4\xbf",
       "éΘA ┌─┐"},
      {"control bytes",
       std::string("ctl\x01\x02\x1b[31m\x7f"
                   "end"),
       "ctl☺☻←[31m⌂end"},
      {"UTF-8", "Größe 文書", "Größe 文書"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "ZIP" + std::to_string(i);
    writeConfig(name, cases[i].description);
    key(kEditJv);
    keys({kbCtrlY});
    type(name + ".ZFG");
    keys({kbEnter});
    // The index is captured by value, since the loop variable is gone by the time run() plays this
    // step.
    then([&, i] {
      const std::string shown = Shown(kDescriptionField);
      // Compares only the start of the field, as Shown pads it with blanks. The length is in bytes
      // of UTF-8, not in columns, so both sides are cut at the same byte.
      EXPECT_EQ(shown.substr(0, std::string(cases[i].shown).size()), cases[i].shown);
    });
    toOptionsField();
    // Only the options change, yet F2 writes the whole record, so the description passes through
    // the screen's reading and back. The checks after run() compare it with the original bytes.
    type("-q");
    keys({kbF2});
    type("y");
    keys({kbEnter, kbEsc});
  }
  quit();
  EXPECT_EQ(run(), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ToolConfig saved = ReadConfig(programDir() + "ZIP" + std::to_string(i) + ".ZFG");
    EXPECT_EQ(saved.description(), cases[i].description) << cases[i].name;
    EXPECT_EQ(saved.options(), "-q") << cases[i].name;
  }
}

// The name is looked for where a run would find it: in the typed path, or,
// with the path left empty, on the tools' PATH (the program directory, then
// the system's utility path). Only an executable regular file counts.
TEST_F(ToolConfigScreenTest, ProgramNameIsFoundWhereARunWouldFindIt) {
  // This local enum hides the Place used for field positions for the rest of the test body.
  enum Place { kNowhere, kTools, kProgramDir };
  struct Case {
    bool pathTyped;  // tools/ in the path field; else the field stays empty
    std::string name;
    Place madeIn;
    mode_t mode;  // 0: a directory
    bool found;
  };
  // The two "sh" rows differ only in the path field: a typed path keeps the PATH out of the
  // search, an empty one lets the system's utilities be found. "intools" is the reverse, an
  // executable in tools/ that an empty path must not reach.
  const std::vector<Case> cases = {
      {true, "zip", kTools, 0755, true},
      {true, "zip.bat", kTools, 0644, false},
      {true, "zipdir", kTools, 0, false},
      {true, "sh", kNowhere, 0, false},
      {false, "sh", kNowhere, 0, true},
      {false, "own", kProgramDir, 0755, true},
      {false, "ownplain", kProgramDir, 0644, false},
      {false, "owndir", kProgramDir, 0, false},
      {false, "intools", kTools, 0755, false},
  };
  // All files are made before the first key is played, since the cases share one run. Their names
  // must therefore differ, or one case would find the file of another.
  for (const Case& c : cases) {
    if (c.madeIn == kNowhere) continue;
    const std::string path = (c.madeIn == kTools ? tools() : dir()) + "/" + c.name;
    if (c.mode == 0) {
      std::filesystem::create_directory(path);
    } else {
      WriteFile(path, Bytes{'#', '!'});
      ::chmod(path.c_str(), c.mode);
    }
  }
  for (const Case& c : cases) {
    key(kNewJv);
    if (c.pathTyped) type(tools());
    keys({kbEnter});
    type(c.name);
    keys({kbEnter});
    // c refers to an element of cases, which outlives run(), so capturing it by reference is sound
    // here.
    then([&] {
      EXPECT_EQ(bool(messageBox("PROGRAM NOT FOUND...", " Entry Error ")), !c.found)
          << c.name << (c.pathTyped ? " in tools/" : " on the PATH");
    });
    // The message takes an Enter of its own; without it the Esc would go to the message and the
    // next case would start in the wrong place.
    if (!c.found) keys({kbEnter});
    keys({kbEsc});
  }
  keys({kbEsc});
  EXPECT_EQ(run(), 0);
  // Shows that no queued step was left over, so the check of each case really ran.
  EXPECT_TRUE(term_.scriptDone());
}

// A field takes as many bytes as the record holds, each character in the
// field's reading: the typing that would pass them rings the bell and the
// frame says how many bytes are left; a PC text takes é as one byte and
// refuses, with a message saying why, a character it has no byte for.
TEST_F(ToolConfigScreenTest, TypingPastTheBytesAFieldHoldsIsRefusedAsItIsTyped) {
  ToolConfig stored;
  stored.setConfigFileName("ZIP");
  // 39 letters and one byte above 7Fh make 40 bytes, which fills the field. That last byte is not
  // valid UTF-8 on its own, so the text is read as PC characters.
  stored.setOptions(std::string(39, 'o') + "\x82");  // full, in the PC reading
  WriteFile(programDir() + "ZIP.ZFG", BytesOf(stored));
  key(kEditJv);
  keys({kbCtrlY});
  type("ZIP.ZFG");
  keys({kbEnter});
  keys({kbDown});
  then([&] { EXPECT_EQ(row(20, 59, 72), " 8 bytes left "); });
  // Six of them would need 12 bytes and the field has 8. Four go in, the fifth and sixth are
  // refused, and each refusal rings once: two bells.
  type("éééééé");  // two bytes each in UTF-8: four fit
  then([&] {
    EXPECT_EQ(row(20, 59, 72), " 0 bytes left ");
    EXPECT_EQ(term_.bells(), 2);
  });
  keys({kbDown});
  then([&] { EXPECT_TRUE(messageBox("PROGRAM NOT FOUND...", " Entry Error ")); });
  int bells = 0;
  keys({kbEnter});
  // The count is taken after the message has closed, so the check below measures only the typing
  // that follows.
  then([&] { bells = term_.bells(); });
  // Deletes the last character, which frees one byte. The new é fits in it only as the single PC
  // byte 82h: 39 + 1 = 40, no bell. Taken as UTF-8 it would need two bytes and be refused.
  keys({terminal::kbEnd, terminal::kbBack});
  type("é");
  then([&] {
    EXPECT_EQ(row(20, 59, 72), " 0 bytes left ");
    EXPECT_EQ(term_.bells(), bells);
  });
  type("文");
  then([&] {
    EXPECT_TRUE(
        messageBox("文 IS NOT IN CODE PAGE 437, THE PC CHARACTERS THIS TEXT IS IN", " ERROR "));
  });
  keys({kbEnter, kbF2});
  type("y");
  keys({kbEnter, kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
  const ToolConfig saved = ReadConfig(programDir() + "ZIP.ZFG");
  // The name field was empty in the record and took its characters as UTF-8, while the options
  // kept the PC reading: one record holds both, each field by itself.
  EXPECT_EQ(saved.programName(), "éééé");
  EXPECT_EQ(saved.options(), std::string(39, 'o') + "\x82");
}

TEST_F(ToolConfigScreenTest, NameFieldIsRequiredForCursorKeysOnly) {
  key(kNewJv);
  toConfigNameField();
  keys({kbDown});
  then([&] { EXPECT_TRUE(messageBox("FIELD IS REQUIRED", " ERROR ")); });
  keys({kbEnter});
  then([&] {
    // Compares column and line, so the refused key must leave the cursor at the start of the same
    // field.
    EXPECT_EQ((std::pair{screen().cursor().x, screen().cursor().y}),
              (std::pair{kConfigNameField.x, kConfigNameField.y}));
    EXPECT_EQ(row(25, 1, 55), "Enter the name you want to Give this Configuration File");
  });
  keys({kbUp});
  then([&] { EXPECT_TRUE(messageBox("FIELD IS REQUIRED", " ERROR ")); });
  keys({kbEnter, kbEsc});  // Esc may leave it empty
  quit();
  EXPECT_EQ(run(), 0);
}

TEST_F(ToolConfigScreenTest, EachKindHasItsTitleLabelsTargetPromptAndTargetRule) {
  // letters are the menu keys that open the screen; two of them mean that it is reached through a
  // sub-menu. slash tells whether the target is a directory, which gets a closing slash, or may be
  // a file name, which is left as typed.
  struct Kind {
    std::vector<char32_t> letters;
    std::string topLine, title, pathLabel, nameLabel, targetLabel, targetPrompt;
    bool slash;
  };
  const std::vector<Kind> kinds = {
      {{kNewJv},
       "Creating New Archive Configuration",
       "Configure JV Program",
       "Jv Program Path:",
       "Jv Program Name:",
       "Jv to Directory:",
       "Enter Directory Path ..",
       true},
      {{U'U'},
       "Creating New DeArchiving Configuration",
       "Configure UNJV Program",
       "UNJv Program Path:",
       "UNJv Program Name:",
       "UNJv to Directory:",
       "Enter Directory Path ..",
       true},
      {{kViewer, kNewInSubMenu},
       "Creating Archive File Viewer Configuration",
       "Configure Archive Viewer Program",
       "FV Program Path:",
       "FV Program Name:",
       "View From Dir.:",
       "Enter Directory Path ..",
       true},
      {{kExe, kNewInSubMenu},
       "Creating New Exe Archive Configuration",
       "Configure Exe Creation Program",
       "ExeZ Program Path:",
       "ExeZ Program Name:",
       "ExeZ to Directory:",
       "Enter Directory Path when appropriate to operation",
       true},
      {{kScan, kNewInSubMenu},
       "Creating Configuration for Scan Program",
       "Configure VIRUS SCAN Program",
       "Scan Program Path:",
       "Scan Program Name:",
       "Scan Dv/Dr/FN:",
       "Enter Drive, Directory or File Name to Process",
       false},
      {{kClean, kNewInSubMenu},
       "Creating Configuration for Clean Program",
       "Configure VIRUS CLEAN Program",
       "Clean Program Path:",
       "Clean Program Name:",
       "Clean Dv/Dr/FN:",
       "Enter Drive, Directory or File Name to Process",
       false},
      {{kPkLite, kNewInSubMenu},
       "Creating Configuration for PKLite Program",
       "Configure Pklite",
       "Program Path:",
       "Program Name:",
       "Default Directory:",
       "Enter Default Path to Search",
       true},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.title);
    for (char32_t letter : k.letters) key(letter);
    then([&] {
      EXPECT_EQ(row(1), Padded(k.topLine, 80));
      // The dashes on both sides make sure the title is complete and not part of a longer one.
      EXPECT_NE(row(3).find("─" + k.title + "─"), std::string::npos);
      EXPECT_EQ(row(5, 4, 3 + int(k.pathLabel.size())), k.pathLabel);
      EXPECT_EQ(row(7, 4, 3 + int(k.nameLabel.size())), k.nameLabel);
      EXPECT_EQ(row(9, 4, 3 + int(k.targetLabel.size())), k.targetLabel);
    });
    toOptionsField();
    keys({kbDown});
    then([&] { EXPECT_EQ(row(25), Padded(k.targetPrompt, 80)); });
    type("/data/*.*");
    keys({kbDown});
    then([&] { EXPECT_EQ(Shown(kTargetField), Padded(k.slash ? "/data/*.*/" : "/data/*.*", 45)); });
    keys({kbEsc, kbEsc});
    if (k.letters.size() > 1) keys({kbEsc});  // closes the sub-menu
    // Each kind has a run of its own, so the trace with its title is still in force while its
    // checks are played.
    EXPECT_EQ(run(), 0);
  }
}

TEST_F(ToolConfigScreenTest, EditStartsFromTheChosenFileOrBlankWhenTheDialogIsCancelled) {
  writeConfig("ZIP", "from the file");
  key(kEditJv);
  then([&] {
    EXPECT_EQ(row(1, 1, 29), "Editing Archive Configuration");
    EXPECT_TRUE(shows("Select File"));
  });
  keys({kbEsc});
  // Cancelling the dialog does not cancel the edit: the screen opens all the same, with blank
  // fields.
  then([&] {
    EXPECT_NE(row(3).find("Configure JV Program"), std::string::npos);
    EXPECT_EQ(Shown(kDescriptionField), Padded("", 29));
  });
  keys({kbEsc});
  key(kEditJv);
  keys({kbCtrlY});
  type("ZIP.ZFG");
  keys({kbEnter});
  then([&] {
    EXPECT_EQ(Shown(kDescriptionField), Padded("from the file", 29));
    EXPECT_EQ(Shown(kConfigNameField), Padded("ZIP", 8));
  });
  keys({kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
}

TEST_F(ToolConfigScreenTest, F1ShowsProgramHelpInTheOptionsFieldAndSetupHelpElsewhere) {
  key(kNewJv);
  toOptionsField();
  keys({kbF1});
  // The list's title is cut at its narrow frame.
  then([&] { EXPECT_TRUE(shows("╔Select Prog╗")); });
  keys({kbDown, kbDown, kbDown, kbDown, kbDown, kbDown, kbEnter});  // PKUNARC
  then([&] { EXPECT_TRUE(shows("Help On PKXARC")); });
  // Esc in the program list does not leave without help; it shows the general main menu help
  // instead.
  keys({kbEnter, kbF1, kbEsc});
  then([&] { EXPECT_TRUE(shows("Help On MAIN MENU Help")); });
  keys({kbEnter});
  // Up from the options field visits the name, path, description and
  // configuration name fields; the target field comes after a name is in.
  for (int field : {2, 1, 6, 5, 4}) {
    if (field == 4) type("X");
    keys({kbUp});
    if (field == 1) keys({kbEnter});  // the program name left empty
    keys({kbF1});
    then([field] { EXPECT_TRUE(shows("Help On Create NEW SETUP")) << "field " << field; });
    keys({kbEnter});
  }
  then([&] { EXPECT_FALSE(shows("Help On")); });
  keys({kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
}

TEST_F(ToolConfigScreenTest, F9RefusesAPathTooLongForTheDefaultsFileAndChangesNothing) {
  config::DefaultsRecord defaults;
  // The directory has 76 characters and fits its own field, but with "ZIP.ZFG" the path comes to
  // 83, too many for the default path. It need not exist on disk, as the length alone decides.
  const std::string longDir = "/" + std::string(74, 'd') + "/";
  ASSERT_TRUE(defaults.setProgramDir(longDir));
  ASSERT_TRUE(defaults.setDefaultPath(config::tkArchive, "/old.ZFG"));
  const Bytes before(defaults.bytes().begin(), defaults.bytes().end());
  WriteFile("JVCFG.dta", before);
  key(kNewJv);
  toConfigNameField();
  type("ZIP");
  keys({kbF9});
  then([&] {
    EXPECT_TRUE(messageBox("PATH TOO LONG", " ERROR "));
    EXPECT_EQ(config::Defaults().defaultPath(config::tkArchive), "/old.ZFG");
  });
  keys({kbEnter, kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
  // The whole file is compared, so a refused F9 may not rewrite any other field either.
  EXPECT_EQ(ReadFile("JVCFG.dta"), before);
}

// A name read from a record may be longer than the field takes; the path
// it makes does not fit a path field, and both F2 and F9 refuse it.
TEST_F(ToolConfigScreenTest, F2AndF9RefuseTheOverLongNameOfARecordAlike) {
  ToolConfig c;
  // The long name is only inside the record; the file itself is called LONG.ZFG so that the dialog
  // can open it.
  const std::string longName(ToolConfig::kConfigFileNameCapacity, 'n');
  ASSERT_TRUE(c.setConfigFileName(longName));
  WriteFile(programDir() + "LONG.ZFG", BytesOf(c));
  for (const terminal::Key save : {kbF2, kbF9}) {
    SCOPED_TRACE(save == kbF2 ? "F2" : "F9");
    key(kEditJv);
    keys({kbCtrlY});
    type("LONG.ZFG");
    keys({kbEnter, save});
    then([&] {
      EXPECT_TRUE(messageBox("PATH TOO LONG FOR ITS FIELD, NOT CHANGED...: /", " ERROR "));
      EXPECT_TRUE(messageBox("nnnn.ZFG", " ERROR "));  // the path's end, shortened
    });
    keys({kbEnter, kbEsc});
    quit();
    EXPECT_EQ(run(), 0);
    // Looks for the path in full, in case the save went ahead after showing its message.
    EXPECT_FALSE(std::filesystem::exists(programDir() + longName + ".ZFG"));
    EXPECT_EQ(defaultsOnDisk().defaultPath(config::tkArchive), "");
  }
}

TEST_F(ToolConfigScreenTest, EscLeavesTheLoadedConfigurationAsItWasWithoutF9) {
  key(kNewJv);
  type("/somewhere");
  keys({kbEnter, kbEsc});
  // The program name is still empty here, and Esc brings up the same message as Enter would.
  then([&] { EXPECT_TRUE(messageBox("PROGRAM NOT FOUND...", " Entry Error ")); });
  keys({kbEnter});  // leaving the name field by Esc checks it too
  quit();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(config::LoadedConfigs()[config::tkArchive], ToolConfig());
}

TEST_F(ToolConfigScreenTest, SetDefaultStoresTheChosenFileOrTellsNoneWasSelected) {
  writeConfig("ZIP", "chosen");
  config::DefaultsRecord defaults;
  ASSERT_TRUE(defaults.setProgramDir(programDir()));
  const Bytes before(defaults.bytes().begin(), defaults.bytes().end());
  WriteFile("JVCFG.dta", before);
  key(kSetDefaultUnJv);
  then([&] {
    EXPECT_TRUE(shows("Select UnJV Config"));
    EXPECT_EQ(row(1, 1, 47), "Selecting New default DeArchiving Configuration");
  });
  keys({kbEsc});
  then([&] { EXPECT_TRUE(messageBox("NO DEFAULT FILE SELECTED!", " Notice ")); });
  keys({kbEnter});
  // Checked before the second choice, which does change the file; after run() a write made by the
  // cancelled dialog could no longer be told apart.
  then([&] { EXPECT_EQ(ReadFile("JVCFG.dta"), before); });
  key(kSetDefaultJv);
  then([&] { EXPECT_TRUE(shows("Select JV Config")); });
  keys({kbCtrlY});
  type("ZIP.ZFG");
  keys({kbEnter});
  quit();
  EXPECT_EQ(run(), 0);
  // Only the kind that was chosen gets a path; the cancelled one stays empty.
  EXPECT_EQ(defaultsOnDisk().defaultPath(config::tkUnarchive), "");
  EXPECT_EQ(defaultsOnDisk().defaultPath(config::tkArchive), programDir() + "ZIP.ZFG");
  EXPECT_EQ(config::LoadedConfigs()[config::tkArchive].description(), "chosen");
}

// A path typed into the dialog's name field is held to the record's field
// as a chosen one is: too long, it is refused whole, never cut to another
// name that the defaults file would then keep.
TEST_F(ToolConfigScreenTest, SetDefaultRefusesATypedPathTooLongForTheDefaultsFile) {
  const std::string deep = programDir() + std::string(80, 'd');
  std::filesystem::create_directory(deep);
  // The file really exists, so the refusal can only come from the length of its path and not from
  // a failed search.
  WriteFile(deep + "/ZIP.ZFG", BytesOf(ToolConfig()));
  config::DefaultsRecord defaults;
  ASSERT_TRUE(defaults.setProgramDir(programDir()));
  const Bytes before(defaults.bytes().begin(), defaults.bytes().end());
  WriteFile("JVCFG.dta", before);
  key(kSetDefaultJv);
  type(deep + "/ZIP.ZFG");
  keys({kbEnter});
  then([&] {
    EXPECT_TRUE(messageBox("PATH TOO LONG FOR ITS FIELD, NOT CHANGED...: /", " ERROR "));
    EXPECT_TRUE(messageBox("/ZIP.ZFG", " ERROR "));
  });
  keys({kbEnter});
  quit();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(ReadFile("JVCFG.dta"), before);
}

TEST_F(ToolConfigScreenTest, PkLiteScreenAlwaysRewritesTheDefaultsAndReloadsItsDefault) {
  key(kPkLite);
  key(kNewInSubMenu);
  // Removed while the screen is open, so the file found after Esc must have been written on
  // closing, though neither F2 nor F9 was pressed.
  then([&] { std::filesystem::remove("JVCFG.dta"); });
  keys({kbEsc});
  then([&] { EXPECT_EQ(ReadFile("JVCFG.dta").size(), 1004u); });
  // Its own question, and its default loaded when the screen closes.
  key(kNewInSubMenu);
  toConfigNameField();
  type("PL");
  // The first F2 creates PL.TFG and the second finds it there and asks. The wording has a blank
  // before the question mark, unlike the question for the archive configuration.
  keys({kbF2, kbF2});
  then([&] { EXPECT_NE(row(11).find(" File exists, Overwrite ? <Y/N>:"), std::string::npos); });
  type("n");
  keys({kbEnter, kbF9, kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(defaultsOnDisk().defaultPath(config::tkPkLite), programDir() + "PL.TFG");
  EXPECT_EQ(config::LoadedConfigs()[config::tkPkLite], ReadConfig(programDir() + "PL.TFG"));
}

}  // namespace
}  // namespace editor_test
