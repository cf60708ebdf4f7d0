/*
 * Starts real child processes to check how command lines become arguments, how names are quoted
 * for the shell, and how children are reaped or killed. Small scripts write what they received to
 * the file named by OUT, and the tests read it back once the child has ended. Lines that can start
 * directly are run both ways and must give the same record. The last tests take the pid of a
 * background sleep from such a file and watch that process vanish.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os/command.h"
#include "os/process.h"
#include "os/shell_quote.h"

namespace os {
namespace {

namespace fs = std::filesystem;

class InScratchDir : public ::testing::Test {
 protected:
  InScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "process-test-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  ~InScratchDir() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void writeScript(const std::string& name, const std::string& body) const {
    std::ofstream(path(name)) << "#!/bin/sh\n" << body << "\n";
    chmod(path(name).c_str(), 0755);
  }
  // Runs a command line through the interpreter and waits for it.
  int runCommand(const std::string& command) const {
    auto child = StartChild(CommandArguments(environment, command, true), environment, {});
    EXPECT_TRUE(child.has_value());
    child->process.waitForExit();
    return child->process.status();
  }

  std::string dir_;
  Environment environment = Environment::OfThisProcess();
};

TEST_F(InScratchDir, TheInterpreterIsComspecWhenItNamesAnExecutable) {
  writeScript("interp", "exit 0");
  std::ofstream(path("plain")) << "not a program\n";
  struct Case {
    std::optional<std::string> comspec;
    std::string interpreter;
  } cases[] = {
      {std::nullopt, "/bin/sh"},
      {path("interp"), path("interp")},
      {"C:\\COMMAND.COM", "/bin/sh"},
      {path("plain"), "/bin/sh"},  // not executable
      {dir_, "/bin/sh"},           // a directory
      {"", "/bin/sh"},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("PATH", dir_);
    if (c.comspec) env.set("COMSPEC", *c.comspec);
    EXPECT_EQ(CommandInterpreter(env), c.interpreter) << c.comspec.value_or("(unset)");
  }
  Environment byName;
  byName.set("PATH", "/nonexistent:" + dir_);
  byName.set("COMSPEC", "interp");
  EXPECT_EQ(CommandInterpreter(byName), path("interp"));
}

TEST_F(InScratchDir, CommandArgumentsHandTheLineToTheInterpreterWhole) {
  Environment env;
  EXPECT_EQ(CommandArguments(env, "echo a;  echo b", true),
            (std::vector<std::string>{"/bin/sh", "-c", "echo a;  echo b"}));
  env.set("PATH", "/bin:/usr/bin");
  // With false the line is split at blanks and the first word is looked up in PATH, which gives
  // three arguments without the surrounding blanks.
  const auto direct = CommandArguments(env, "  sh  -c   true ", false);
  ASSERT_EQ(direct.size(), 3u);
  EXPECT_TRUE(direct[0] == "/bin/sh" || direct[0] == "/usr/bin/sh") << direct[0];
  EXPECT_EQ(direct[1], "-c");
  EXPECT_EQ(direct[2], "true");
}

TEST(ShellQuote, PlainNamesStayAndAnEmptyNameAddsNothing) {
  EXPECT_EQ(ShellQuote("ARCHIVE.ZIP"), "ARCHIVE.ZIP");
  EXPECT_EQ(ShellQuote("/home/u/src/main.c"), "/home/u/src/main.c");
  EXPECT_EQ(ShellQuote(""), "");
  EXPECT_EQ(ShellQuote("a b"), "'a b'");
  // A single quote cannot stand inside single quotes, so the quoting closes, adds an escaped quote
  // and opens again.
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
}

// Names that hold what the interpreter would read as its own language.
const std::string kHostileNames[] = {
    "two words",
    "it's",
    "say \"hi\"",
    "$(touch pwned)",
    "`touch pwned`",
    "a;rm victim",
    "a|rm victim",
    "a && rm victim",
    "*",
    "~",
    "$HOME",
    "back\\slash",
    "new\nline",
    "-n",
    "tab\there",
    "é ü",
    "",
};

TEST_F(InScratchDir, QuotedNamesReachTheProgramAsOneUnchangedArgumentAndRunNothing) {
  // Each argument is written in angle brackets on its own line, so a name split in two would show
  // as <two> and <words>.
  writeScript("record", "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > \"$OUT\"");
  // Some of the names above would delete victim or create pwned if the interpreter ran a part of
  // them; both are checked at the end.
  writeScript("victim", "");
  environment.set("OUT", path("args"));
  for (const std::string& name : kHostileNames) {
    // An empty name is quoted as nothing, so the script would get no argument and the text
    // expected below would not fit.
    if (name.empty()) continue;
    ASSERT_EQ(runCommand("cd " + ShellQuote(dir_) + " && ./record " + ShellQuote(name)), 0) << name;
    EXPECT_EQ(Read(path("args")), "<" + name + ">\n") << name;
  }
  EXPECT_FALSE(fs::exists(path("pwned")));
  EXPECT_TRUE(fs::exists(path("victim")));
}

// A line of quoted words started without the interpreter gives the
// program the very arguments the interpreter would, and runs nothing else.
TEST_F(InScratchDir, ALineOfQuotedWordsStartsDirectlyWithTheInterpretersArguments) {
  writeScript("record", "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > \"$OUT\"");
  writeScript("victim", "");
  environment.set("OUT", path("args"));
  environment.remove("COMSPEC");
  for (const std::string& name : kHostileNames) {
    const std::string line = "exec " + ShellQuote(path("record")) + " -k=1  " + ShellQuote(name);
    ASSERT_EQ(runCommand(line), 0) << name;
    const std::string byInterpreter = Read(path("args"));
    const std::optional<DirectStart> direct = DirectArguments(environment, line);
    ASSERT_TRUE(direct.has_value()) << line;
    auto child = StartChild(direct->argv, direct->environment, {});
    ASSERT_TRUE(child.has_value());
    child->process.waitForExit();
    EXPECT_EQ(Read(path("args")), byInterpreter) << name;
  }
  EXPECT_FALSE(fs::exists(path("pwned")));
  EXPECT_TRUE(fs::exists(path("victim")));
}

// Anything but quoted words after "exec", and another interpreter, leave
// the line to the interpreter.
TEST_F(InScratchDir, OnlyALineOfQuotedWordsAfterExecStartsDirectly) {
  writeScript("tool", "exit 0");
  const std::string tool = path("tool");
  environment.remove("COMSPEC");
  // The default DirectStart turns a refusal into a plain mismatch instead of access to an empty
  // optional. Quotes and the backslash are taken off as the shell does it: it\'s arrives as it's.
  EXPECT_EQ(DirectArguments(environment, "exec " + tool + " -a --level=9 'two words' it\\'s ''")
                .value_or(DirectStart{})
                .argv,
            (std::vector<std::string>{tool, "-a", "--level=9", "two words", "it's", ""}));
  EXPECT_EQ(DirectArguments(environment, "exec\t" + tool + "\tx").value_or(DirectStart{}).argv,
            (std::vector<std::string>{tool, "x"}));
  // What follows the program in each line that stays with the interpreter.
  for (const char* tail :
       {" 2>&1", " >out", " $HOME", " *.txt", " a | cat", " a; rm x", " a && rm x", " \"a\"",
        " a\\ b", " ~/x", " #comment", " 'unclosed", " a\nrm x"})
    EXPECT_FALSE(DirectArguments(environment, "exec " + tool + tail).has_value()) << tail;
  // Here the front of the line is what rules out a direct start: exec is not the first word, or no
  // program that can be found follows it.
  for (const std::string& line : {
           tool + " -a",  // no exec: the interpreter's builtins come first
           "X=1 exec " + tool,
           std::string("exec"),
           "exec " + path("missing") + " a",  // the interpreter says it is missing
           std::string("exec ''"),
       })
    EXPECT_FALSE(DirectArguments(environment, line).has_value()) << line;
  writeScript("interp", "exit 0");
  environment.set("COMSPEC", path("interp"));
  EXPECT_FALSE(DirectArguments(environment, "exec " + tool).has_value());
}

// The interpreter exports PWD as the current directory when what it got
// names another; so does the direct start.
TEST_F(InScratchDir, TheDirectStartGivesThePwdTheInterpreterWould) {
  writeScript("pwd", "printf %s \"$PWD\" > \"$OUT\"");
  environment.set("OUT", path("out"));
  environment.remove("COMSPEC");
  const std::string line = "exec " + path("pwd");
  for (const char* pwd : {"/", "/nonexistent", "relative", ""}) {
    std::string current = fs::current_path().string();
    // The last entry is replaced by the real current directory, which covers a PWD that is already
    // right.
    environment.set("PWD", *pwd ? pwd : current.c_str());
    ASSERT_EQ(runCommand(line), 0);
    const std::optional<DirectStart> direct = DirectArguments(environment, line);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->environment.get("PWD"), Read(path("out"))) << pwd;
  }
}

// A failed exec does not leave StartChild without a value: the reason comes in execError, and the
// child that was made must still be reaped.
TEST_F(InScratchDir, AProgramThatCannotBeExecutedReportsWhy) {
  auto missing = StartChild({path("missing")}, environment, {});
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->execError, ENOENT);
  std::ofstream(path("plain")) << "data\n";
  auto plain = StartChild({path("plain")}, environment, {});
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->execError, EACCES);
  missing->process.waitForExit();
  plain->process.waitForExit();
  // With WNOHANG, waitpid gives a pid for a zombie, 0 for children still running and -1 when no
  // child is left.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // both reaped, no zombie
}

TEST_F(InScratchDir, TheChildLeadsItsOwnProcessGroup) {
  auto child = StartChild({"/bin/sh", "-c", "ps -o pgid= -p $$ > \"$OUT\""},
                          [&] {
                            Environment env = environment;
                            env.set("OUT", path("pgid"));
                            return env;
                          }(),
                          {});
  ASSERT_TRUE(child.has_value());
  const pid_t pid = child->process.pid();
  child->process.waitForExit();
  EXPECT_EQ(std::stoi(Read(path("pgid"))), pid);
}

// Whether a process is gone: no such process, or a zombie nobody reaps.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state letter stands two places after the parenthesis that closes the program name. The
  // last one is sought, since the name may hold parentheses itself. In "123 (sleep) Z 1" it is at
  // index 10 and the Z at 12.
  const size_t close = text.rfind(')');
  return text.empty() || (close != std::string::npos && text.substr(close + 2, 1) == "Z");
}

// Waits (a bounded while) until the file holds a number, the pid it names.
pid_t WaitForPidFile(const std::string& file) {
  // 1000 tries of 10 ms make about ten seconds. The shell creates the file before echo fills it,
  // so a failed read means trying again.
  for (int i = 0; i < 1000; ++i) {
    std::ifstream in(file);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

bool BecomesGone(pid_t pid) {
  for (int i = 0; i < 1000 && !Gone(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Gone(pid);
}

TEST_F(InScratchDir, AChildDroppedUnreapedTakesItsWholeGroupWithIt) {
  pid_t background = 0;
  {
    environment.set("OUT", path("bg"));
    // The shell waits for its background sleep, so both are still running when child leaves this
    // block without waitForExit(); its destruction must end the whole group.
    auto child =
        StartChild({"/bin/sh", "-c", "sleep 300 & echo $! > \"$OUT\"; wait"}, environment, {});
    ASSERT_TRUE(child.has_value());
    background = WaitForPidFile(path("bg"));
    ASSERT_GT(background, 0);
  }
  EXPECT_TRUE(BecomesGone(background));
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// A copy of this program starts a child that starts another, then ends in
// the given way; neither child may outlive it.
void ExpectNoChildOutlives(const std::string& pidFile, void (*end)()) {
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    Environment env = Environment::OfThisProcess();
    env.set("OUT", pidFile);
    auto child = StartChild({"/bin/sh", "-c", "sleep 300 & echo $! > \"$OUT\"; wait"}, env, {});
    if (!child || WaitForPidFile(pidFile) == 0) _exit(2);
    end();
    // Should end() come back, this keeps the copy from returning into GoogleTest and running the
    // remaining tests a second time.
    _exit(3);
  }
  const pid_t grandchild = WaitForPidFile(pidFile);
  ASSERT_GT(grandchild, 0);
  int status = 0;
  // Reaping the copy first makes sure that it has ended before the grandchild is checked. The
  // grandchild is no child of this process, so its end is read from /proc instead.
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_TRUE(BecomesGone(grandchild));
}

TEST_F(InScratchDir, NoChildOutlivesTheProgramWhenItExits) {
  // std::exit does not destroy local objects, so the destructor of child cannot do the work here.
  ExpectNoChildOutlives(path("exit"), [] { std::exit(0); });
}

TEST_F(InScratchDir, NoChildOutlivesTheProgramWhenATerminatingSignalEndsIt) {
  // By default SIGTERM ends the process with neither destructors nor atexit handlers run.
  ExpectNoChildOutlives(path("signal"), [] { raise(SIGTERM); });
}

}  // namespace
}  // namespace os
