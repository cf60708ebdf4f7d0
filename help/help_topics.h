#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace help {

// One help screen: the topic numbers that show it, its title (shown after
// "Help On "), the screen row of its box's first interior row, and its
// lines, each at most 75 characters.
struct HelpTopic {
  std::vector<uint16_t> numbers;
  std::string_view title;
  int topRow;
  std::vector<std::string_view> lines;
};

// Every screen, the same in both programs.
const std::vector<HelpTopic>& HelpTopics();

// The screen of a topic number; nullptr for a number that none lists.
const HelpTopic* FindHelpTopic(uint16_t number);

}  // namespace help
