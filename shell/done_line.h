#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

// What an archive or de-archive run that did all it was to do says of it,
// on the top line until the next key, its paths shortened so that it fits:
//   3 files archived into /home/me/jevo/archives/DEMO.zip
//   /home/me/jevo/archives/DEMO.zip de-archived into /home/me/jevo/extract/
//   2 files de-archived from .../DEMO.zip into .../extract/
std::string ArchivedLine(size_t files, std::string_view archive);
std::string DearchivedLine(std::string_view archive, std::string_view target);
std::string NamesDearchivedLine(size_t names, std::string_view archive, std::string_view target);

// Shows the line the last run left in the shell's state, if any, until the
// next key, which stays for whoever reads next; the line is then gone.
void ShowDoneLine();

}  // namespace shell
