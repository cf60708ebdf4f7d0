/*
 * Gives each end-to-end test its own temporary installation and drives the program in it through a
 * terminal, by keys sent and text awaited. SetUp makes the folder, and the setDefault helpers
 * patch the configuration file in it on disk. After that start launches the program and creates
 * the terminal that the menu helpers dereference, so it has to come before them. Those helpers
 * build on waitForMenu and choose: a key is sent only once the screen shows that the previous step
 * has finished. TearDown drops the terminal and then the folder.
 */
#include "tests/e2e/sample_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "os/shell_quote.h"

namespace e2e {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMenuBar = " JEvo  UnJEvo  Setup  Accesories";

// The cast matters because tolower is undefined for negative values, which a plain char holds for
// bytes above 127 where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The entries of a folder as the selection screen lists them after "../":
// folders, then files, each in name order regardless of case.
std::vector<std::string> Listed(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_directory() == folders) names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no particular order, while the key counts in
  // selectDemoFiles depend on this one.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  return names;
}

// A name that is absent fails the test without stopping it and yields names.size(), one past the
// last index. EXPECT is used because a fatal assertion cannot stand in a function that returns a
// value.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  EXPECT_NE(it, names.end()) << name;
  return int(it - names.begin());
}

}  // namespace

// Binary mode keeps line ends such as "\r\n" as they are on disk. A file that cannot be opened
// reads as an empty string, the same as an empty file.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ShellResult RunShell(const std::string& command, const std::string& directory) {
  // The braces make the redirections cover the whole command, even one with several parts, and
  // nothing of it runs if cd fails. With /dev/null as input, a tool that asks a question gets end
  // of file instead of waiting.
  const std::string line =
      "cd " + os::ShellQuote(directory) + " && { " + command + "; } 2>&1 </dev/null";
  ShellResult result;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    result.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // A shell ended by a signal has no exit code and is reported as -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void SampleRun::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "jv-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so afterwards pattern holds the real folder name.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  // The slash at the end is part of the value: paths are built by appending a name directly.
  work_ = dir_ + "/jevo/";
  const ShellResult setup = RunShell(
      "JEVO_HOME=" + os::ShellQuote(work_) + " JEVO_BUILD_DIR=" + os::ShellQuote(JEVO_BUILD_DIR) +
          " " + os::ShellQuote(std::string(SAMPLES_SOURCE_DIR) + "/jevo-setup") +
          " --no-install --no-start",
      dir_);
  ASSERT_EQ(setup.exitCode, 0) << setup.output;
}

void SampleRun::TearDown() {
  // The terminal goes first, while the folder its program was started in still exists. The error
  // code overload keeps a failed removal from throwing.
  term_.reset();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void SampleRun::editDefaults(const std::function<bool(config::DefaultsRecord&)>& change) {
  const std::string file = work_ + "JVCFG.dta";
  const std::string text = ReadText(file);
  // The exact size is checked first because the copy below fills a fixed array of that size. The
  // file is rewritten only after change has returned true.
  ASSERT_EQ(text.size(), config::DefaultsRecord::kSize);
  config::DefaultsRecord::Bytes bytes{};
  std::copy(text.begin(), text.end(), bytes.begin());
  config::DefaultsRecord record(bytes);
  ASSERT_TRUE(change(record));
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(record.bytes().data()), long(record.bytes().size()));
}

void SampleRun::setDefault(config::ToolKind kind, std::string_view configName) {
  const std::string path = work_ + std::string(configName) + std::string(config::Extension(kind));
  editDefaults([&](config::DefaultsRecord& r) { return r.setDefaultPath(kind, path); });
}

void SampleRun::setDefaultExt(std::string_view ext) {
  editDefaults([&](config::DefaultsRecord& r) { return r.setDefaultExt(ext); });
}

void SampleRun::start(int rows, int cols) {
  term_ = std::make_unique<Terminal>(std::vector<std::string>{JEVO_PATH},
                                     Options{.cols = cols, .rows = rows, .cwd = work_});
  ASSERT_TRUE(waitForMenu()) << term_->dump();
}

// An empty helpText accepts any help line that is not blank; otherwise the line must begin with
// helpText, which tells which entry the menu stands on.
bool SampleRun::waitForMenu(std::string_view helpText) {
  // JEVO waits for a key, so the command chosen last has run and the help
  // line, drawn after the bar, is whole. A run that did all it was to do
  // says so over the bar until that key, which then goes to the menu.
  return term_->waitUntil(
      [&] {
        const std::string helpLine = term_->rowText(term_->rows());
        const std::string top = term_->rowText(1);
        const bool doneLine = top.find(" archived into ") != std::string::npos ||
                              top.find(" de-archived") != std::string::npos;
        return (top.starts_with(kMenuBar) || doneLine) &&
               helpLine.find_first_not_of(' ') != std::string::npos &&
               helpLine.starts_with(helpText) && term_->idle();
      },
      30s);
}

void SampleRun::choose(char barLetter, char entryLetter) {
  ASSERT_TRUE(waitForMenu()) << term_->dump();
  // A sub-menu's frame is the only line drawing on row 2 while the menu runs.
  auto subMenuOpen = [&] { return term_->rowText(2).find("┌") != std::string::npos; };
  // A sub-menu may still be open from the last command. It is closed first, so that barLetter
  // reaches the bar and not an entry of that sub-menu.
  if (subMenuOpen()) {
    term_->sendKey(Key::Esc);
    ASSERT_TRUE(term_->waitUntil([&] { return !subMenuOpen() && term_->idle(); })) << term_->dump();
  }
  term_->send(std::string(1, barLetter));
  ASSERT_TRUE(term_->waitUntil([&] { return subMenuOpen() && term_->idle(); })) << term_->dump();
  term_->send(std::string(1, entryLetter));
}

// An empty text sends just Ctrl-Y and Enter, which is how a caller leaves the prompt without a
// name.
void SampleRun::answer(std::string_view text) {
  term_->sendCtrl('y');
  term_->send(text);
  term_->sendKey(Key::Enter);
}

void SampleRun::continueAfterRun() {
  ASSERT_TRUE(term_->waitForText("Press Any Key to Continue...", 30s)) << term_->dump();
  ASSERT_TRUE(term_->settle(30s)) << term_->dump();  // the run is over, JEVO waits
  term_->send(" ");
}

void SampleRun::quit() {
  ASSERT_TRUE(waitForMenu()) << term_->dump();
  term_->sendAlt('x');
  EXPECT_EQ(term_->waitForExit(), 0);
}

void SampleRun::selectDemoFiles(const std::vector<std::string>& names) {
  choose('j', 's');
  Terminal& t = *term_;
  ASSERT_TRUE(t.waitForText("File Selections Made")) << t.dump();
  ASSERT_TRUE(t.waitForText(work_ + "*.*")) << t.dump();
  ASSERT_TRUE(t.settle()) << t.dump();  // the list is whole
  // "../" comes first, then the folders.
  for (int i = 0; i <= IndexOf(Listed(work_, true), "demo"); ++i) t.sendKey(Key::Down);
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText(work_ + "demo/*.*")) << t.dump();
  ASSERT_TRUE(t.settle()) << t.dump();
  const std::vector<std::string> files = Listed(work_ + "demo", false);
  std::vector<int> rows;
  // The index counts from 0 and "../" takes the first row, so the file at index 2 is three Downs
  // away.
  for (const std::string& name : names) rows.push_back(IndexOf(files, name) + 1);
  // The cursor is only ever moved down, so the rows are visited in ascending order whatever the
  // order of names. Rows 5 and 3 become 3 and 5: three Downs and a space, then two Downs and a
  // space, since at keeps its value between files.
  std::sort(rows.begin(), rows.end());
  int at = 0;
  for (int row : rows) {
    for (; at < row; ++at) t.sendKey(Key::Down);
    t.send(" ");
  }
  t.sendKey(Key::F2);
  for (const std::string& name : names)
    ASSERT_TRUE(t.waitForText(demo(name))) << name << "\n" << t.dump();
  t.sendKey(Key::Esc);
  // The menu's help line, drawn last, has replaced the screen's own.
  ASSERT_TRUE(waitForMenu("Select Files to be Archived")) << t.dump();
}

void SampleRun::archiveSelection(std::string_view archiveName) {
  choose('j', 'a');
  ASSERT_TRUE(term_->waitForText("Filename to Create:")) << term_->dump();
  answer(archiveName);
  // Returns as soon as the key is sent; the caller waits for the archiving to end.
  choose('j', 'j');
}

void SampleRun::chooseFileAfterExtension(char barLetter, char entryLetter, std::string_view title,
                                         std::string_view fileName) {
  choose(barLetter, entryLetter);
  ASSERT_TRUE(term_->waitForText("Extension required:")) << term_->dump();
  // Enter alone takes the extension on offer, so a test for another format calls setDefaultExt
  // before start.
  term_->sendKey(Key::Enter);
  ASSERT_TRUE(term_->waitForText(title)) << term_->dump();
  ASSERT_TRUE(term_->settle()) << term_->dump();  // the dialog's lists are whole
  term_->send(fileName);
  term_->sendKey(Key::Enter);
}

void SampleRun::chooseArchiveToExtract(std::string_view fileName) {
  chooseFileAfterExtension('u', 's', "Select Archived file", fileName);
  ASSERT_TRUE(waitForMenu("Select File to UnArchive")) << term_->dump();
}

void SampleRun::askExtractNames(const std::vector<std::string>& names) {
  choose('u', 'd');
  ASSERT_TRUE(term_->waitForText("Enter File Name:")) << term_->dump();
  for (const std::string& name : names) {
    term_->send(name);
    term_->sendKey(Key::Enter);
  }
  // Esc ends the series of names, each of which was closed by its own Enter.
  term_->sendKey(Key::Esc);
  ASSERT_TRUE(waitForMenu("Select One or more Files to UnArchive")) << term_->dump();
}

}  // namespace e2e
