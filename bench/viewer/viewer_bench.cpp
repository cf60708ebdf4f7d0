// The text browser as a user meets it, timed from the key or from opening
// the file: on a large generated text beside wc, grep and rg, on the same
// text read as CP437, on texts made to slow a search down, and on a file
// that is one long line beside less and mcview; a figure beside a
// reference is the median of pairs taken by turns. Not a test: run it by
// hand,
//   build-dir/bench/viewer/viewer_bench [--file PATH] [--size-mib N]
//                                       [--long-line-mib N] [--runs N] [--pairs N]
// The files are made when they are missing or have another size (2 GiB
// and a line of 100 MiB by default, in the temporary directory) and are
// kept for later runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A headless terminal on which the benchmark also acts on the real clock:
// `onWait` runs each time the browser waits for a key, and `onPending`
// may give a key each time the browser looks for one while it works.
class BenchTerminal : public terminal::HeadlessBackend {
 public:
  std::function<void()> onWait;
  std::function<terminal::Key()> onPending;

  terminal::Key waitKey(int timeoutMs) override {
    if (onWait) onWait();
    return HeadlessBackend::waitKey(timeoutMs);
  }
  terminal::Key pendingKey() override {
    if (onPending)
      if (const terminal::Key key = onPending(); key != terminal::kbNone) return key;
    return HeadlessBackend::pendingKey();
  }
};

uint64_t AnonymousKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0) return std::strtoull(line.c_str() + 8, nullptr, 10);
  return 0;
}

// The most memory of its own the process held at a wait of the browser's:
// the file's pages, which the page cache holds, are not counted.
uint64_t peakAnonymousKiB = 0;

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
  ~Session() { peakAnonymousKiB = std::max(peakAnonymousKiB, AnonymousKiB()); }

  BenchTerminal& term() { return term_; }
  toolkit::TextBrowser& browser() { return *browser_; }
  const toolkit::BrowserStatus& status() const { return status_; }
  const std::string& error() const { return error_; }

 private:
  std::deque<std::string> answers_;
  BenchTerminal term_;
  terminal::ConsoleScope scope_;
  std::unique_ptr<toolkit::TextBrowser> browser_;
  toolkit::BrowserStatus status_;
  std::string error_;
};

// Whether a row of the browser's window shows the text.
bool WindowShows(const char* text) {
  for (int y = 3; y <= 23; ++y)
    if (terminal::TheConsole().screen().rowText(y, 2, 79).find(text) != std::string::npos)
      return true;
  return false;
}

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

// Opens the file and goes to its last line at once, timed from the
// opening to the last page on the screen, and to the status line's number
// of the last line, which the count gives later.
struct LastPageTiming {
  double pageMs = 0, numberMs = 0;
  uint64_t line = 0;
  bool rows = false;  // the last page showed the file's last line
};

LastPageTiming LastPage(const std::string& path, const std::string& lastText) {
  Session s({});
  LastPageTiming t;
  const auto start = Clock::now();
  const auto takeNumber = [&] {
    if (t.pageMs == 0 || t.numberMs != 0 || s.status().busy) return;
    t.numberMs = MsSince(start);
    t.line = s.status().line;
    s.term().keys({terminal::kbEsc});
  };
  s.term().keys({terminal::kbCtrlPgDn});
  s.term().then([&] {
    t.pageMs = MsSince(start);
    t.rows = WindowShows(lastText.c_str());
    takeNumber();
  });
  s.term().onWait = takeNumber;
  if (s.browser().open(path) != 0) return {};
  s.browser().run();
  return t;
}

// Searches the whole file with the given options right after opening it,
// from the opening to the found text on the screen; the line is the one
// the status line shows once the line count has reached it.
Timing Search(const std::string& path, const std::string& text, const std::string& options) {
  Session s({text, options});
  Timing t;
  const auto start = Clock::now();
  const auto takeLine = [&] {
    if (t.ms == 0 || s.status().busy) return;
    t.line = s.error().empty() ? s.status().line : 0;
    s.term().keys({terminal::kbEsc});
    s.term().onWait = nullptr;
  };
  s.term().keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  s.term().then([&] {
    t.ms = MsSince(start);
    takeLine();
  });
  s.term().onWait = takeLine;
  if (s.browser().open(path) != 0) return {};
  s.browser().run();
  return t;
}

// A search that takes long (one that starts with a mark looks at every
// byte), stopped by Esc typed `afterMs` into it: the time from the Esc to
// the browser waiting for keys again, where it was.
Timing StoppedSearch(const std::string& path, int afterMs) {
  Session s({"\u0301", "g"});
  Timing t;
  Clock::time_point searching{}, typed{};
  s.term().keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  s.term().onPending = [&] {
    if (searching == Clock::time_point{}) searching = Clock::now();
    if (typed != Clock::time_point{} || MsSince(searching) < afterMs) return terminal::kbNone;
    typed = Clock::now();
    return terminal::kbEsc;
  };
  s.term().onWait = [&] {
    if (typed == Clock::time_point{} || t.ms != 0) return;
    t.ms = MsSince(typed);
    t.line = s.status().notice == "Search stopped" ? s.status().line : 0;
    s.term().keys({terminal::kbEsc});
  };
  if (s.browser().open(path) != 0) return {};
  s.browser().run();
  return t;
}

// Opens a file and presses End at once: from the opening to the end of
// the (long) line on the screen.
Timing EndFromOpening(const std::string& path, const std::string& lastText) {
  Session s({});
  Timing t;
  const auto start = Clock::now();
  s.term().keys({terminal::kbEnd});
  s.term().then([&] {
    t.ms = MsSince(start);
    t.line = terminal::TheConsole().screen().rowText(3, 2, 79).find(lastText) != std::string::npos;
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

// How busy the machine was while the benchmark ran: a time of ours alone
// is judged missed only when it was not busy.
const bench::CpuPressure pressure;

// A goal's verdict, missed also when the browser's answer was not right
// (at any size); a goal against a reference is not judged below the full
// size.
void Judge(bench::Verdict verdict, bool right) {
  if (!right) {
    std::printf("  (the browser's answer above was wrong: the goal is missed)\n");
    verdict = {false, true, ""};
  }
  failed = failed || bench::Missed(verdict);
}

// A time of ours alone, below `limitMs`.
bench::Verdict TimeRow(const char* figure, double ms, double limitMs) {
  return bench::ReportLimit(figure, ms, "ms", limitMs, pressure.share());
}

// Our figure and a reference tool's, taken by turns.
struct Compared {
  bench::Pairs pairs;
  Timing ours;  // the last of ours
  bench::Verdict report(const std::string& figure, const std::string& reference,
                        double most) const {
    return bench::ReportPairs(figure, pairs, reference, "ms", most,
                              atFullSize ? nullptr : "the goal is set for the 2 GiB file");
  }
};

Compared Compare(const std::function<Timing()>& ours, const std::vector<std::string>& reference,
                 int pairs) {
  Compared c;
  c.pairs = bench::MeasurePairs([&] { return (c.ours = ours()).ms; },
                                [&] { return bench::RunReference(reference, 1).ms; }, pairs);
  return c;
}

// The last (or first) few characters of a file's text, without its final
// line break: what the screen shows at the end (or start) of it.
std::string LastText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(-33, std::ios::end);
  std::string tail(33, '\0');
  in.read(tail.data(), 33);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  const size_t lineStart = tail.find_last_of('\n');
  tail = lineStart == std::string::npos ? tail : tail.substr(lineStart + 1);
  return tail.substr(tail.size() > 12 ? tail.size() - 12 : 0);
}

std::string FirstText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(12, '\0');
  in.read(head.data(), 12);
  return head.substr(0, head.find_first_of("\t\n"));
}

// A copy of the text whose first byte is 82h, "é" in the PC character set,
// written as the text was, in large writes (a copy the system makes
// otherwise may take smaller pages in the cache, which read slower), and
// flushed, so that no write-back runs beside the searches.
bool MakePcCopy(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  std::vector<char> buffer(8 << 20);
  for (bool first = true; in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0;
       first = false) {
    if (first) buffer[0] = '\x82';
    out.write(buffer.data(), in.gcount());
  }
  out.close();
  const int fd = ::open(to.c_str(), O_RDONLY);
  const bool made = bool(out) && fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  return made;
}

// Searches that once took a time that grew with the square of the text, or
// could not be stopped: each forwards and backwards, with and without U,
// in a text of 1 MB made for it, from opening; the slowest of them.
struct PathologicalTiming {
  double slowestMs = 0;
  std::vector<std::pair<std::string, double>> cases;
};

PathologicalTiming PathologicalSearches() {
  constexpr size_t kSize = 1 << 20;
  auto repeated = [](const std::string& piece, size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
  };
  std::string runsOf29;
  while (runsOf29.size() < kSize) runsOf29 += "x" + repeated("\u0301\u0316", 28) + "\u0301";
  const struct {
    const char* name;
    std::string text, pattern;
  } cases[] = {
      {"a mark in a run of marks", "x" + repeated("\u0301", kSize), "\u0301"},
      {"X in alternating marks", "x" + repeated("\u0301\u0316", kSize), "X"},
      {"30 marks in a run of marks", "x" + repeated("\u0301", kSize), repeated("\u0301", 60)},
      {"30 alternating in alternating", "x" + repeated("\u0301\u0316", kSize),
       repeated("\u0301\u0316", 60)},
      {"30 alternating in runs of 29", runsOf29, repeated("\u0316\u0301", 60)},
      {"a x 30 in a", std::string(kSize, 'a'), std::string(30, 'a')},
      {"sharp s x 15 in s", std::string(kSize, 's'), repeated("\u00DF", 30)},
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("jevo-viewer-bench-pathological-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PathologicalTiming timing;
  for (const auto& c : cases) {
    const std::string path = (dir / "text").string();
    std::ofstream(path, std::ios::binary) << c.text;
    for (const char* options : {"g", "gb", "gu", "gbu"}) {
      const Timing t = Search(path, c.pattern, options);
      timing.cases.emplace_back(std::string(c.name) + " (" + options + ")", t.ms);
      timing.slowestMs = std::max(timing.slowestMs, t.ms);
    }
  }
  std::filesystem::remove_all(dir);
  return timing;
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
  int pairs = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--file") path = argv[i + 1];
    if (option == "--size-mib") size = std::strtoull(argv[i + 1], nullptr, 10) << 20;
    if (option == "--long-line-mib") longLineSize = std::strtoull(argv[i + 1], nullptr, 10) << 20;
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--pairs") pairs = std::max(1, std::atoi(argv[i + 1]));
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
  const auto wcLines = bench::RunReference({"wc", "-l", path}, 1);
  const auto rgN = bench::RunReference({"rg", "-n", "--max-count", "1", word, path}, 1);
  const auto rgNAccented =
      bench::RunReference({"rg", "-n", "--max-count", "1", bench::kRareAccentedWord, path}, 1);
  const uint64_t lines = Count(wcLines);
  const uint64_t wordLine = Count(rgN);
  const uint64_t accentedLine = Count(rgNAccented);
  const std::string lastText = LastText(path);

  std::printf("%-40s %12s   %-24s %12s\n", "figure", "ours", "reference", "theirs");
  const Timing first = Fastest([&] { return FirstPage(path); }, runs);
  Judge(TimeRow("first page (from opening)", first.ms, 50), first.line == 1);
  LastPageTiming last;
  const Compared lastNumber = Compare(
      [&] {
        last = LastPage(path, lastText);
        return Timing{last.numberMs, last.line};
      },
      {"wc", "-l", path}, pairs);
  Judge(TimeRow("last page, Ctrl-PgDn at opening", last.pageMs, 50), last.rows);
  Judge(lastNumber.report("its line number (from opening)", "wc -l", 0.5), last.line == lines);
  const auto searchFor = [&](const std::string& text, const char* options) {
    return [&, text, options] { return Search(path, text, options); };
  };
  const Compared search = Compare(searchFor(word, "g"), {"rg", "-c", word, path}, pairs);
  Judge(search.report("search (from opening)", "rg -c", 1), search.ours.line == wordLine);
  const Compared searchGrep = Compare(searchFor(word, "g"), {"grep", "-c", word, path}, pairs);
  Judge(searchGrep.report("", "grep -c", 1), searchGrep.ours.line == wordLine);
  const Compared searchU = Compare(searchFor(word, "gu"), {"rg", "-ci", word, path}, pairs);
  Judge(searchU.report("search, ignoring case (U)", "rg -ci", 1), searchU.ours.line == wordLine);
  const Compared searchUGrep = Compare(searchFor(word, "gu"), {"grep", "-ci", word, path}, pairs);
  Judge(searchUGrep.report("", "grep -ci", 0.25), searchUGrep.ours.line == wordLine);
  const Compared searchAccented =
      Compare(searchFor(accentedLower, "gu"), {"grep", "-ci", accentedLower, path}, pairs);
  Judge(searchAccented.report("search U, letters beyond A to Z", "grep -ci", 0.25),
        searchAccented.ours.line == accentedLine);

  // The same text with one byte of the PC character set at its start, so
  // that all of it is read so: the same search there, by turns with the
  // one in UTF-8.
  const std::string pcPath = TempFileOfSize("jevo-viewer-bench-pc", size);
  if (MakePcCopy(path, pcPath)) {
    WarmCache(pcPath);
    Timing pc, utf8;
    const bench::Pairs pcPairs =
        bench::MeasurePairs([&] { return (pc = Search(pcPath, word, "gu")).ms; },
                            [&] { return (utf8 = Search(path, word, "gu")).ms; }, pairs);
    Judge(bench::ReportPairs("search U in the text read as CP437", pcPairs, "the same in UTF-8",
                             "ms", 1.2),
          pc.line == wordLine && utf8.line == wordLine);
  }
  std::filesystem::remove(pcPath);

  const Timing stopped = Fastest([&] { return StoppedSearch(path, 50); }, runs);
  Judge(TimeRow("Esc in a search, until it stopped", stopped.ms, 100), stopped.line != 0);
  const PathologicalTiming pathological = PathologicalSearches();
  Judge(TimeRow("pathological searches, 1 MB: slowest", pathological.slowestMs, 1000), true);

  WarmCache(longLinePath);
  const std::string longLineEnd = LastText(longLinePath);
  const std::string longLineStart = FirstText(longLinePath);
  const auto onTerminal = [&](std::vector<std::string> argv, const std::string& firstScreen,
                              const std::string& keys, const std::string& shown) {
    return [=] { return bench::RunOnTerminal(argv, firstScreen, keys, shown, 1).ms; };
  };
  Timing longOpen, longEnd;
  const bench::Pairs openLess =
      bench::MeasurePairs([&] { return (longOpen = FirstPage(longLinePath)).ms; },
                          onTerminal({"less", longLinePath}, "", "", longLineStart), pairs);
  Judge(bench::ReportPairs("100 MiB line: first page (from opening)", openLess, "less", "ms", 1),
        longOpen.line == 1);
  const bench::Pairs openMcview =
      bench::MeasurePairs([&] { return FirstPage(longLinePath).ms; },
                          onTerminal({"mcview", longLinePath}, "", "", longLineStart), pairs);
  Judge(bench::ReportPairs("", openMcview, "mcview", "ms", 1), true);
  const bench::Pairs endMcview = bench::MeasurePairs(
      [&] { return (longEnd = EndFromOpening(longLinePath, longLineEnd)).ms; },
      onTerminal({"mcview", longLinePath}, longLineStart, "\x1bOF", longLineEnd), pairs);
  Judge(bench::ReportPairs("100 MiB line: its end (End at opening)", endMcview, "mcview, End", "ms",
                           1),
        longEnd.line != 0);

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
  Judge(TimeRow("one long line: slowest key", slowest(StepKind::Key), 50), longLineRan);
  Judge(TimeRow("one long line: slowest jump", slowest(StepKind::Jump), 50), longLineRan);
  Judge(TimeRow("one long line: slowest search (hit whole)", slowest(StepKind::Search), 50),
        longLineRan && longLine.hitsShownWhole);
  Judge(bench::ReportLimit("peak memory of its own", double(peakAnonymousKiB) / 1024, "MiB", 64),
        true);
  std::printf(
      "\nLines: wc -l %llu, browser %llu. Line of the word: rg -n %llu, browser %llu / %llu.\n"
      "Line of the accented word: rg -n %llu, browser %llu.\n",
      (unsigned long long)lines, (unsigned long long)last.line, (unsigned long long)wordLine,
      (unsigned long long)search.ours.line, (unsigned long long)searchU.ours.line,
      (unsigned long long)accentedLine, (unsigned long long)searchAccented.ours.line);
  std::printf("\nPathological searches of 1 MB, from opening:\n");
  for (const auto& [name, ms] : pathological.cases)
    std::printf("  %-40s %9.1f ms\n", name.c_str(), ms);
  std::printf("\nOne line of %llu MiB (%s), by key:\n", (unsigned long long)(longLineSize >> 20),
              longLinePath.c_str());
  for (size_t i = 0; i < steps.size() && i < longLine.ms.size(); ++i)
    std::printf("  %-34s %9.1f ms\n", steps[i].name, longLine.ms[i]);
  std::printf("  every hit shown whole: %s\n", longLine.hitsShownWhole ? "yes" : "no");
  return failed ? 1 : 0;
}
