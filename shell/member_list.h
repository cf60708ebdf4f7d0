#pragma once

#include <vector>

#include "shell/shell_state.h"

namespace shell {

// F3 in "Files to DeArchive": the members of the archive to de-archive
// (asked for first, as "Select FileName" asks, when none is chosen), read
// with libarchive, in a list that works as Select Files' own: folders with
// their members' sizes and times, Space or Ins (or a right click) marks a
// file, F3 marks them all, F4 clears the marks, F2 adds the marked ones to
// `names` as the archive stores them (each name once), F5 empties `names`,
// Enter shows a member that is text in the viewer, Esc ends. An archive
// libarchive cannot read (arj, arc) is said to be so, to have its names
// typed as its listing shows them.
void PickMembers(std::vector<ExtractName>& names);

}  // namespace shell
