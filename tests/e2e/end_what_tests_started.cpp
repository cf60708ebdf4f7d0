// Linked into every real-terminal test: what a test started ends with the
// test, however the test ended (an ASSERT that failed half-way included).
// The test process adopts the orphans of what it started, so a server that
// left its session (GNU screen's, tmux's) or a process a tool left behind
// is still found below it when the test ends.

#include <gtest/gtest.h>

#include <iostream>

#include "tests/e2e/process_tree.h"

namespace e2e {
namespace {

class EndWhatTestsStarted : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { AdoptOrphans(); }
  void OnTestEnd(const testing::TestInfo& test) override {
    const std::vector<std::string> ended = EndProcessesBelowThisOne();
    if (ended.empty()) return;
    std::cerr << test.test_suite_name() << "." << test.name() << " left processes behind, ended:";
    for (const std::string& process : ended) std::cerr << " " << process;
    std::cerr << "\n";
  }
};

[[maybe_unused]] const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new EndWhatTestsStarted);
  return true;
}();

}  // namespace
}  // namespace e2e
