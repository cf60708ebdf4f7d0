#pragma once

namespace shell {

// "Select FileName": ArchiveName is emptied, then gets the full path of the
// archive the user chooses among the files with the asked extension in the
// archiver's target directory; "No File Selected.." when none was chosen.
void SelectArchiveToExtract();

}  // namespace shell
