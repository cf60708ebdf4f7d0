// The text browser on a large generated text, beside wc, grep and rg on the
// same file in the same run, and on a file that is one long line. Not a
// test: run it by hand,
//   build-dir/bench/viewer/viewer_bench [--file PATH] [--size-mib N]
//                                       [--long-line-mib N] [--runs N]
// The files are made when they are missing or have another size (2 GiB
// and a line of 100 MiB by default, in the temporary directory) and are
// kept for later runs.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "bench/viewer/reference_run.h"
#include "bench/viewer/text_generator.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "toolkit/text_browser.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One browser on a headless 80 x 25 screen, as the file viewer sets it up,
// with scripted answers to its questions and the last status it showed.
class Session {
 public:
  explicit Session(std::deque<std::string> answers) : answers_(std::move(answers)), scope_(term_) {
    toolkit::BrowserHooks hooks;
    hooks.prompt = [this](toolkit::BrowserQuestion, std::string_view, int, std::string& answer) {
      if (answers_.empty()) return false;
      answer = answers_.front();
      answers_.pop_front();
      return true;
    };
    hooks.status = [this](const toolkit::BrowserStatus& s) { status_ = s; };
    hooks.error = [this](std::string_view message, std::string_view) { error_ = message; };
    browser_ = toolkit::TextBrowser::Create(
        terminal::TheConsole(), screen::Rect{2, 3, 79, 23},
        {toolkit::kSingleSideDoubleTopFrame, 0x13, 0x3F, std::nullopt, ""},
        {0x1E, 0x3E, 0x70, 0x70}, size_t(64) << 20, hooks);
  }

  terminal::HeadlessBackend& term() { return term_; }
  toolkit::TextBrowser& browser() { return *browser_; }
  const toolkit::BrowserStatus& status() const { return status_; }
  const std::string& error() const { return error_; }

 private:
  std::deque<std::string> answers_;
  terminal::HeadlessBackend term_;
  terminal::ConsoleScope scope_;
  std::unique_ptr<toolkit::TextBrowser> browser_;
  toolkit::BrowserStatus status_;
  std::string error_;
};

struct Timing {
  double ms = 0;
  uint64_t line = 0;  // the cursor's line when it was taken
};

// Opens the file and shows the first page.
Timing FirstPage(const std::string& path) {
  Session s({});
  Timing t;
  const auto start = Clock::now();
  s.term().then([&] { t.ms = MsSince(start); });
  s.term().keys({terminal::kbEsc});
  if (s.browser().open(path) != 0) return {};
  s.browser().run();
  t.line = s.status().line;
  return t;
}

// Opens the file and goes to its last line at once: the line count, which
// starts with the opening, is part of the time.
Timing LastLine(const std::string& path) {
  Session s({});
  Timing t;
  const auto start = Clock::now();
  s.term().keys({terminal::kbCtrlPgDn});
  s.term().then([&] {
    t.ms = MsSince(start);
    t.line = s.status().line;
  });
  s.term().keys({terminal::kbEsc});
  if (s.browser().open(path) != 0) return {};
  s.browser().run();
  return t;
}

// Searches the whole file with the given options once the line count is
// complete, from the search keys to the found text on the screen.
Timing Search(const std::string& path, const std::string& text, const std::string& options) {
  Session s({text, options});
  Timing t;
  Clock::time_point start;
  s.term().keys({terminal::kbCtrlPgDn});
  s.term().then([&] { start = Clock::now(); });
  s.term().keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  s.term().then([&] {
    t.ms = MsSince(start);
    t.line = s.error().empty() ? s.status().line : 0;
  });
  s.term().keys({terminal::kbEsc});
  if (s.browser().open(path) != 0) return {};
  s.browser().run();
  return t;
}

// What a step of the long-line session is.
enum class StepKind { Key, Jump, Search };

struct Step {
  StepKind kind;
  const char* name;
  std::vector<terminal::Key> keys;
  std::vector<std::string> answers;  // to the questions the keys ask
  const char* shows = nullptr;       // a text the window then shows whole
};

// The steps on a file that is one long line, in order: every movement,
// block and marker key at both ends of the line, the jumps, and searches
// whose hits lie far past the right edge.
std::vector<Step> LongLineSteps() {
  using namespace toolkit;
  using K = StepKind;
  const char* word = bench::kRareWord;
  const char* accented = bench::kRareAccentedWord;
  return {
      {K::Key, "End, the first key", {terminal::kbEnd}, {}},
      {K::Key, "Home", {terminal::kbHome}, {}},
      {K::Key, "End", {terminal::kbEnd}, {}},
      {K::Key, "Left", {terminal::kbLeft}, {}},
      {K::Key, "Right", {terminal::kbRight}, {}},
      {K::Key, "F8 at the end", {terminal::kbF8}, {}},
      {K::Key, "Ctrl-K 1 at the end", {terminal::Ctrl('K'), terminal::Typed('1')}, {}},
      {K::Key, "Home", {terminal::kbHome}, {}},
      {K::Key, "F7", {terminal::kbF7}, {}},
      {K::Key, "Right at the start", {terminal::kbRight}, {}},
      {K::Key, "Ctrl-PgDn", {terminal::kbCtrlPgDn}, {}},
      {K::Key, "Ctrl-PgUp", {terminal::kbCtrlPgUp}, {}},
      {K::Key, "PgDn", {terminal::kbPgDn}, {}},
      {K::Key, "Down", {terminal::kbDown}, {}},
      {K::Key, "Up", {terminal::kbUp}, {}},
      {K::Key, "PgUp", {terminal::kbPgUp}, {}},
      {K::Key, "Ctrl-End", {terminal::kbCtrlEnd}, {}},
      {K::Jump,
       "Ctrl-Q 1 (the marker at the end)",
       {terminal::Ctrl('Q'), terminal::Typed('1')},
       {}},
      {K::Key, "Ctrl-W at the end", {terminal::Ctrl('W')}, {}},
      {K::Jump, "Ctrl-Q B (block begin)", {terminal::Ctrl('Q'), terminal::Typed('B')}, {}},
      {K::Jump, "Ctrl-Q K (block end)", {terminal::Ctrl('Q'), terminal::Typed('K')}, {}},
      {K::Jump, "Ctrl-J L 1", {terminal::Ctrl('J'), terminal::Ctrl('L')}, {"1"}},
      {K::Search, "search G", {terminal::Ctrl('Q'), terminal::Ctrl('F')}, {word, "g"}, word},
      {K::Search, "repeat, not found", {terminal::Ctrl('L')}, {}},
      {K::Search,
       "search BGU",
       {terminal::Ctrl('Q'), terminal::Ctrl('F')},
       {"QUETZALCOATL", "bgu"},
       word},
      {K::Search,
       "search GU beyond A to Z",
       {terminal::Ctrl('Q'), terminal::Ctrl('F')},
       {"ærøskøbing", "gu"},
       accented},
      {K::Key, "Right after the hit", {terminal::kbRight}, {}},
  };
}

struct LongLineTimings {
  std::vector<double> ms;      // by step
  bool hitsShownWhole = true;  // each hit stood whole in the window
};

bool WindowShows(const char* text) {
  for (int y = 3; y <= 23; ++y)
    if (terminal::TheConsole().screen().rowText(y, 2, 79).find(text) != std::string::npos)
      return true;
  return false;
}

// Opens the file and runs the steps once, each timed from its first key to
// the screen drawn after its last.
LongLineTimings LongLine(const std::string& path) {
  const std::vector<Step> steps = LongLineSteps();
  std::deque<std::string> answers;
  for (const Step& step : steps)
    answers.insert(answers.end(), step.answers.begin(), step.answers.end());
  Session s(answers);
  LongLineTimings t;
  t.ms.resize(steps.size());
  Clock::time_point start;
  for (size_t i = 0; i < steps.size(); ++i) {
    s.term().then([&] { start = Clock::now(); });
    for (const terminal::Key key : steps[i].keys) s.term().keys({key});
    s.term().then([&, i] {
      t.ms[i] = MsSince(start);
      if (steps[i].shows) t.hitsShownWhole = t.hitsShownWhole && WindowShows(steps[i].shows);
    });
  }
  s.term().keys({terminal::kbEsc});
  if (s.browser().open(path) != 0) return {};
  s.browser().run();
  return t;
}

Timing Fastest(const std::function<Timing()>& measure, int runs) {
  Timing best = measure();
  for (int run = 1; run < runs; ++run) {
    const Timing t = measure();
    if (t.ms < best.ms) best = t;
  }
  return best;
}

uint64_t PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10);
  return 0;
}

void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the whole file once, so every figure is taken with it in the page
// cache; read, not mapped, so none of it counts as this process's memory.
void WarmCache(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), std::streamsize(buffer.size()))) {
  }
}

uint64_t Count(const bench::ReferenceResult& r) {
  return std::strtoull(r.output.c_str(), nullptr, 10);
}

bool failed = false;

// The goals against the reference tools are set for the default 2 GiB:
// their start-up and ours weigh differently on a smaller file, so there the
// figures are shown and those goals not judged.
constexpr uint64_t kFullSize = uint64_t(2) << 30;
bool atFullSize = true;

// A goal set for the full size, and whether the browser found what the
// reference found: a wrong answer misses its goal at any size.
struct FullSizeGoal {
  bool right = true;
};

void Row(const char* figure, double ours, const char* unit, const std::string& reference,
         const std::string& ratio, const std::string& goal, bool met,
         std::optional<FullSizeGoal> fullSize = std::nullopt) {
  const bool measured = !fullSize || atFullSize || !fullSize->right;
  if (fullSize) met = met && fullSize->right;
  std::printf("%-34s %9.1f %-4s %-24s %-8s %-18s %s\n", figure, ours, unit, reference.c_str(),
              ratio.c_str(), goal.c_str(), bench::Result(met, measured));
  failed = failed || (measured && !met);
  bench::AddTableRow({figure, bench::Figure(ours, unit), reference, ratio, goal, met, measured,
                      measured ? "" : "the goal is set for the 2 GiB file"});
}

// How busy the machine was while the benchmark ran: a time of ours alone
// that misses its goal on a busy machine is not judged.
const bench::CpuPressure pressure;

// A time of ours alone with its goal, and whether the browser did the
// right thing in it, which it must at any load.
void TimeRow(const char* figure, double ms, const char* goal, bool fast, bool right) {
  const bench::Verdict verdict =
      right ? bench::TimeGoal(fast, pressure.share()) : bench::Verdict{false, true};
  std::printf("%-34s %9.1f %-4s %-24s %-8s %-18s %s\n", figure, ms, "ms", "-", "-", goal,
              bench::Result(verdict).c_str());
  failed = failed || bench::Missed(verdict);
  bench::AddTableRow({figure, bench::Figure(ms, "ms"), "-", "-", goal, verdict.met,
                      verdict.measured, verdict.why});
}

std::string Ref(const char* name, const bench::ReferenceResult& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %.1f ms", name, r.ms);
  return r.ran ? text : std::string(name) + " (not found)";
}

std::string Ratio(double value, const char* suffix = "") {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%s", value, suffix);
  return text;
}

}  // namespace

// Makes the file unless it is there with the size asked for.
bool Prepare(const std::string& path, uint64_t size, bench::TextShape shape) {
  std::printf("The text: %llu MiB in %s (made when it is not there)\n",
              (unsigned long long)(size >> 20), path.c_str());
  std::fflush(stdout);
  if (bench::TextOfSize(path, size, shape)) return true;
  std::printf("cannot write %s\n", path.c_str());
  return false;
}

// A file of the temporary directory of its size's own, so that runs of
// other sizes beside this one leave it alone.
std::string TempFileOfSize(const std::string& name, uint64_t size) {
  return (std::filesystem::temp_directory_path() /
          (name + "-" + std::to_string(size >> 20) + "MiB.txt"))
      .string();
}

int main(int argc, char** argv) {
  std::string path;
  uint64_t size = kFullSize;
  uint64_t longLineSize = uint64_t(100) << 20;
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--file") path = argv[i + 1];
    if (option == "--size-mib") size = std::strtoull(argv[i + 1], nullptr, 10) << 20;
    if (option == "--long-line-mib") longLineSize = std::strtoull(argv[i + 1], nullptr, 10) << 20;
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  atFullSize = size >= kFullSize;
  // The names carry the text's version: an older text lacks the accented word.
  if (path.empty()) path = TempFileOfSize("jevo-viewer-bench-2", size);
  const std::string longLinePath = TempFileOfSize("jevo-viewer-long-line", longLineSize);
  // The references fold case by the same locale as the browser.
  ::setenv("LC_ALL", "C.UTF-8", 1);
  if (!Prepare(path, size, bench::TextShape::Lines) ||
      !Prepare(longLinePath, longLineSize, bench::TextShape::OneLine))
    return 2;
  std::printf("File %s, %llu MiB; fastest of %d runs, warm cache.\n\n", path.c_str(),
              (unsigned long long)(size >> 20), runs);

  const std::string word = bench::kRareWord;
  const std::string accentedLower = "ærøskøbing";
  WarmCache(path);
  const auto wc = bench::RunReference({"wc", "-l", path}, runs);
  const auto grepC = bench::RunReference({"grep", "-c", word, path}, runs);
  const auto grepCi = bench::RunReference({"grep", "-ci", word, path}, runs);
  const auto grepCiAccented = bench::RunReference({"grep", "-ci", accentedLower, path}, runs);
  const auto rgC = bench::RunReference({"rg", "-c", word, path}, runs);
  const auto rgCi = bench::RunReference({"rg", "-ci", word, path}, runs);
  const auto rgN = bench::RunReference({"rg", "-n", "--max-count", "1", word, path}, 1);
  const auto rgNAccented =
      bench::RunReference({"rg", "-n", "--max-count", "1", bench::kRareAccentedWord, path}, 1);
  const uint64_t lines = Count(wc);
  const uint64_t wordLine = Count(rgN);
  const uint64_t accentedLine = Count(rgNAccented);

  ResetPeakResident();
  const Timing first = Fastest([&] { return FirstPage(path); }, runs);
  const Timing last = Fastest([&] { return LastLine(path); }, runs);
  const Timing search = Fastest([&] { return Search(path, word, "g"); }, runs);
  const Timing searchU = Fastest([&] { return Search(path, word, "gu"); }, runs);
  const Timing searchAccented = Fastest([&] { return Search(path, accentedLower, "gu"); }, runs);
  const double residentMiB = double(PeakResidentKiB()) / 1024;

  WarmCache(longLinePath);
  const std::vector<Step> steps = LongLineSteps();
  LongLineTimings longLine = LongLine(longLinePath);
  for (int run = 1; run < runs; ++run) {
    const LongLineTimings t = LongLine(longLinePath);
    for (size_t i = 0; i < steps.size() && i < t.ms.size(); ++i)
      longLine.ms[i] = std::min(longLine.ms[i], t.ms[i]);
    longLine.hitsShownWhole = longLine.hitsShownWhole && t.hitsShownWhole;
  }
  auto slowest = [&](StepKind kind) {
    double ms = 0;
    for (size_t i = 0; i < steps.size() && i < longLine.ms.size(); ++i)
      if (steps[i].kind == kind) ms = std::max(ms, longLine.ms[i]);
    return ms;
  };
  const bool longLineRan = longLine.ms.size() == steps.size();
  const double slowestKey = slowest(StepKind::Key), slowestJump = slowest(StepKind::Jump),
               slowestSearch = slowest(StepKind::Search);

  std::printf("%-34s %14s %-24s %-8s %-18s\n", "figure", "ours", "reference", "ratio", "goal");
  TimeRow("first page", first.ms, "< 50 ms", first.ms < 50, first.line == 1);
  Row("last line (from opening)", last.ms, "ms", Ref("wc -l", wc), Ratio(last.ms / wc.ms),
      "<= 0.5 x wc -l", wc.ran && last.ms <= 0.5 * wc.ms, FullSizeGoal{last.line == lines});
  Row("search", search.ms, "ms", Ref("rg -c", rgC), Ratio(search.ms / rgC.ms), "<= 1.5 x rg -c",
      rgC.ran && search.ms <= 1.5 * rgC.ms, FullSizeGoal{search.line == wordLine});
  Row("", search.ms, "ms", Ref("grep -c", grepC), Ratio(grepC.ms / search.ms, " x"), "(faster by)",
      true);
  Row("search, ignoring case (U)", searchU.ms, "ms", Ref("rg -ci", rgCi),
      Ratio(searchU.ms / rgCi.ms), "<= 1.5 x rg -ci", rgCi.ran && searchU.ms <= 1.5 * rgCi.ms,
      FullSizeGoal{searchU.line == wordLine});
  Row("", searchU.ms, "ms", Ref("grep -ci", grepCi), Ratio(grepCi.ms / searchU.ms, " x"),
      ">= 4 x faster", grepCi.ran && grepCi.ms >= 4 * searchU.ms, FullSizeGoal{});
  Row("search U, letters beyond A to Z", searchAccented.ms, "ms", Ref("grep -ci", grepCiAccented),
      Ratio(grepCiAccented.ms / searchAccented.ms, " x"), ">= 4 x faster",
      grepCiAccented.ran && grepCiAccented.ms >= 4 * searchAccented.ms,
      FullSizeGoal{searchAccented.line == accentedLine});
  Row("peak resident memory", residentMiB, "MiB", "-", "-", "< 64 MiB", residentMiB < 64);
  TimeRow("one long line: slowest key", slowestKey, "< 50 ms", slowestKey < 50, longLineRan);
  TimeRow("one long line: slowest jump", slowestJump, "< 50 ms", slowestJump < 50, longLineRan);
  TimeRow("one long line: slowest search", slowestSearch, "< 50 ms, hit whole", slowestSearch < 50,
          longLineRan && longLine.hitsShownWhole);
  std::printf(
      "\nLines: wc -l %llu, browser %llu. Line of the word: rg -n %llu, browser %llu / %llu.\n"
      "Line of the accented word: rg -n %llu, browser %llu.\n",
      (unsigned long long)lines, (unsigned long long)last.line, (unsigned long long)wordLine,
      (unsigned long long)search.line, (unsigned long long)searchU.line,
      (unsigned long long)accentedLine, (unsigned long long)searchAccented.line);
  std::printf("\nOne line of %llu MiB (%s), by key:\n", (unsigned long long)(longLineSize >> 20),
              longLinePath.c_str());
  for (size_t i = 0; i < steps.size() && i < longLine.ms.size(); ++i)
    std::printf("  %-34s %9.1f ms\n", steps[i].name, longLine.ms[i]);
  std::printf("  every hit shown whole: %s\n", longLine.hitsShownWhole ? "yes" : "no");
  return failed ? 1 : 0;
}
