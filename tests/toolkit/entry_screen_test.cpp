#include "toolkit/entry_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/headless_backend.h"

namespace toolkit {
namespace {

constexpr terminal::Command kSave = terminal::UserCommand(1);
constexpr uint8_t kBackground = 0x1E;

FieldSpec Spec(int width, size_t maxLength, int helpIndex) {
  FieldSpec spec;
  spec.width = width;
  spec.maxLength = maxLength;
  spec.helpIndex = helpIndex;
  spec.colours = {kBackground, 0x07, 0x30};
  spec.firstKeyReplaces = true;
  return spec;
}

// A screen at interior columns 11 to 40, rows 6 to 12: a label, a frame,
// and the fields name (row 2, required), path (row 4, 6 cells for 10
// characters) and the yes/no field flag (row 6). Hooks record what they see.
class EntryScreenTest : public ::testing::Test {
 protected:
  EntryScreenTest() : scope_(term_), keys_(EntryScreenKeys()) {
    keys_.bind(terminal::kbF2, kSave);
    keys_.setHelpHook([this](terminal::ComponentKind kind, uint16_t index) {
      EXPECT_EQ(kind, terminal::ComponentKind::EntryScreen);
      log_.push_back("help " + std::to_string(index));
    });
    WindowLook look{kSingleFrame, 0x13, 0x1F, 0x08, "Test"};
    screen_.emplace(screen::Rect{11, 6, 40, 12}, look, kBackground, keys_);
    screen_->addText(2, 2, "Name:", 0x1E);
    screen_->addFrame(5, 20, 7, 30, kSingleFrame, 0x1B);
    screen_->addField(2, 8, Spec(8, 8, 5), Bind(name_), true);
    screen_->addField(4, 8, Spec(6, 10, 6), Bind(path_));
    screen_->addYesNoField(
        6, 8, Spec(1, 1, 7), [this] { return flag_; }, [this](bool v) { flag_ = v; });
    screen_->setPreEdit([this](size_t f) { log_.push_back("pre " + std::to_string(f)); });
    screen_->setPostEdit([this](size_t f) { log_.push_back("post " + std::to_string(f)); });
    screen_->setErrorHook([this](std::string_view m) { log_.push_back(std::string(m)); });
  }

  TextBinding Bind(std::string& value) {
    return {[&value] { return value; },
            [&value](std::string_view text) {
              value = text;
              return true;
            }};
  }

  screen::Screen& cells() { return terminal::TheConsole().screen(); }
  terminal::Command run() { return screen_->run(terminal::TheConsole()); }

  terminal::HeadlessBackend term_;
  terminal::ConsoleScope scope_;
  terminal::KeyMap keys_;
  std::optional<EntryScreen> screen_;
  std::string name_ = "abc", path_;
  bool flag_ = false;
  std::vector<std::string> log_;
};

TEST_F(EntryScreenTest, DrawsFrameTextsAndFieldsAtTheirPlacesAndClosesCleanly) {
  cells().fill(cells().bounds(), U'.', 0x07);
  const std::vector<screen::Cell> before = cells().cells();
  term_.then([&] {
    EXPECT_EQ(cells().rowText(5, 10, 41), "┌─────────────Test─────────────┐");
    EXPECT_EQ(cells().at(24, 5).attr, 0x1F);
    EXPECT_EQ(cells().rowText(7, 11, 26), " Name: abc      ");
    EXPECT_EQ(cells().rowText(10, 30, 40), "┌─────────┐");
    EXPECT_EQ(cells().at(30, 10).attr, 0x1B);
    // The first field is being edited, the others show their own colour.
    EXPECT_EQ(cells().at(18, 7).attr, 0x30);
    EXPECT_EQ(cells().at(18, 9).attr, 0x07);
    EXPECT_EQ(cells().rowText(11, 18, 18), "F");
    EXPECT_EQ(cells().at(12, 8).attr, kBackground);
    EXPECT_EQ(cells().cursor(), (screen::Cursor{21, 7, true}));
    EXPECT_EQ(cells().at(42, 13).attr, 0x08);  // shadow
  });
  term_.keys({terminal::kbEsc});
  EXPECT_EQ(run(), terminal::Command::Quit);
  screen_->close();
  EXPECT_EQ(cells().cells(), before);
}

TEST_F(EntryScreenTest, CursorKeysVisitTheFieldsInOrderAndWrapAtBothEnds) {
  struct Case {
    terminal::Key key;
    size_t expectedField;
  };
  const std::vector<Case> cases = {
      {terminal::kbDown, 1}, {terminal::kbTab, 2},      {terminal::kbEnter, 0},
      {terminal::kbUp, 2},   {terminal::kbShiftTab, 1}, {terminal::kbUp, 0},
  };
  for (const Case& c : cases) {
    term_.keys({c.key});
    term_.then([&] { EXPECT_EQ(screen_->currentField(), c.expectedField) << c.key.code; });
  }
  term_.keys({terminal::kbEsc});
  run();
  EXPECT_EQ(log_, (std::vector<std::string>{"pre 0", "post 0", "pre 1", "post 1", "pre 2", "post 2",
                                            "pre 0", "post 0", "pre 2", "post 2", "pre 1", "post 1",
                                            "pre 0", "post 0"}));
}

// The fields stand at columns 18 to 25 of row 7 (name), 18 to 23 of row 9
// (path) and 18 of row 11 (flag).
TEST_F(EntryScreenTest, ClickMovesTheEditingToAFieldThroughTheChecksOfTheMoveKeys) {
  term_.keys({terminal::Click(19, 7)});  // in the field being edited: the cursor goes there
  term_.type("z");
  term_.keys({terminal::Click(20, 9)});
  term_.then([&] {
    EXPECT_EQ(screen_->currentField(), 1u);
    EXPECT_EQ(name_, "azbc");
    EXPECT_EQ(cells().cursor(), (screen::Cursor{18, 9, true}));  // after the empty path's text
  });
  // Beside the fields, a second click and the wheel move nothing.
  term_.keys({terminal::Click(12, 7), terminal::Click(26, 7), terminal::SecondClick(18, 11),
              terminal::WheelDown(18, 11)});
  term_.then([&] { EXPECT_EQ(screen_->currentField(), 1u); });
  term_.keys({terminal::Click(18, 11)});
  term_.then([&] { EXPECT_EQ(screen_->currentField(), 2u); });
  // A required field left empty keeps the editing, as the move keys do.
  term_.keys({terminal::Click(18, 7), terminal::kbCtrlY, terminal::Click(18, 9)});
  term_.then([&] { EXPECT_EQ(screen_->currentField(), 0u); });
  term_.keys({terminal::kbEsc});
  run();
  EXPECT_EQ(log_, (std::vector<std::string>{"pre 0", "post 0", "pre 1", "post 1", "pre 2", "post 2",
                                            "pre 0", "Field is required", "post 0"}));
}

TEST_F(EntryScreenTest, FirstTypedKeyReplacesTheTextAndAMovedCursorKeepsIt) {
  term_.type("xy");  // replaces "abc"
  term_.keys({terminal::kbDown, terminal::kbUp, terminal::kbHome});
  term_.type("z");  // the cursor moved first: inserted
  term_.keys({terminal::kbEsc});
  run();
  EXPECT_EQ(name_, "zxy");
}

TEST_F(EntryScreenTest, RequiredFieldCannotBeLeftEmptyByCursorKeysButByCommands) {
  term_.keys({terminal::kbCtrlY, terminal::kbDown});
  term_.then([&] {
    EXPECT_EQ(log_.back(), "Field is required");
    EXPECT_EQ(screen_->currentField(), 0u);
  });
  term_.keys({terminal::kbEnter});
  term_.then([&] { EXPECT_EQ(screen_->currentField(), 0u); });
  term_.keys({terminal::kbF2});
  EXPECT_EQ(run(), kSave);
  EXPECT_EQ(name_, "");
  term_.keys({terminal::kbEsc});
  EXPECT_EQ(run(), terminal::Command::Quit);
}

TEST_F(EntryScreenTest, CommandEndsTheRunWithTheEditedTextAndTheNextRunGoesOnThere) {
  term_.keys({terminal::kbDown});
  term_.type("/tmp");
  term_.keys({terminal::kbF2});
  EXPECT_EQ(run(), kSave);
  EXPECT_EQ(path_, "/tmp");
  EXPECT_EQ(log_.back(), "post 1");
  // The caller changes the value; the next run shows it in the same field.
  path_ = "/usr/";
  term_.then([&] {
    EXPECT_EQ(cells().rowText(9, 18, 23), "/usr/ ");
    EXPECT_EQ(log_.back(), "pre 1");
  });
  term_.keys({terminal::kbEsc});
  EXPECT_EQ(run(), terminal::Command::Quit);
}

TEST_F(EntryScreenTest, HelpGetsTheHelpIndexOfTheCurrentField) {
  term_.keys({terminal::kbF1, terminal::kbDown, terminal::kbDown, terminal::kbF1, terminal::kbEsc});
  run();
  EXPECT_EQ(log_[1], "help 5");
  EXPECT_EQ(log_[6], "help 7");
}

TEST_F(EntryScreenTest, YesNoFieldTakesOnlyTAndFInEitherCase) {
  term_.keys({terminal::kbUp});
  term_.type("t");
  term_.then([&] { EXPECT_EQ(cells().rowText(11, 18, 18), "T"); });
  term_.type("x");
  term_.keys({terminal::kbEsc});
  run();
  EXPECT_TRUE(flag_);
  EXPECT_EQ(term_.bells(), 1);
  term_.type("f");  // the next run starts in the same field
  term_.keys({terminal::kbEsc});
  run();
  EXPECT_FALSE(flag_);
}

TEST_F(EntryScreenTest, LongerValueThanTheFieldTakesIsShownFromItsStartAndKeptWhole) {
  path_ = "/a/very/long/path/";
  term_.keys({terminal::kbDown});
  term_.then([&] { EXPECT_EQ(cells().rowText(9, 18, 23), "/path/"); });  // editing shows the end
  term_.keys({terminal::kbDown});
  term_.then([&] { EXPECT_EQ(cells().rowText(9, 18, 23), "/a/ver"); });
  term_.keys({terminal::kbEsc});
  run();
  EXPECT_EQ(path_, "/a/very/long/path/");
}

// A text its value refuses keeps the cursor in the field, with the error,
// for a key that moves on or hands the text to the program (F2 here), so
// that it can be mended; Esc leaves all the same, the value as it was.
TEST_F(EntryScreenTest, RefusedTextKeepsTheCursorInTheFieldUnlessTheScreenIsLeft) {
  std::string small;
  screen_.emplace(screen::Rect{11, 6, 40, 12}, WindowLook{}, kBackground, keys_);
  screen_->addField(1, 1, Spec(8, 8, 1),
                    {[&] { return small; },
                     [&](std::string_view text) {
                       if (text.size() > 4) return false;
                       small = text;
                       return true;
                     }});
  screen_->setPostEdit([this](size_t f) { log_.push_back("post " + std::to_string(f)); });
  screen_->setErrorHook([this](std::string_view m) { log_.push_back(std::string(m)); });
  const std::string refused(EntryScreen::kTextRefused);
  term_.type("éééé");  // four characters, eight bytes
  term_.keys({terminal::kbDown, terminal::kbF2});
  term_.then([&] { EXPECT_EQ(log_, (std::vector<std::string>{refused, refused})); });
  term_.keys({terminal::kbBack, terminal::kbBack, terminal::kbF2});
  EXPECT_EQ(run(), kSave);
  EXPECT_EQ(small, "éé");

  log_.clear();
  term_.type("éééé");
  term_.keys({terminal::kbEsc});
  EXPECT_EQ(run(), terminal::Command::Quit);
  EXPECT_EQ(small, "éé");
  EXPECT_EQ(log_, std::vector<std::string>{});
  EXPECT_TRUE(term_.scriptDone());
}

}  // namespace
}  // namespace toolkit
