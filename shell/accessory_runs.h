#pragma once

namespace shell {

// The runs of the accessory tools. Each tool gets the whole screen (inside
// a full-screen box) and the user presses a key after it ends. RunTool
// gives the work functions their run frame.

// Self-extracting file of ArchiveName, after the children's PATH became the
// program and maker directories; "No Archive file Selected to Process"
// without an archive. ArchiveName and NewExeName are then empty.
void RunSelfExtracting();
// The scanner on its configured target; nothing is asked and the children's
// PATH stays as it is.
void RunScan();
// The cleaner on a file the user chooses (or, with Esc, on its configured
// target) for the virus the user names. ArchiveName and VirusName are then
// empty.
void RunClean();
// The executable compressor on ArchiveName, under NewExeName (asked first
// when empty; an empty answer keeps the name), after the children's PATH
// became the program and compressor directories; "No File Selected to
// Process" without a file. ArchiveName and NewExeName are then empty.
void RunExeCompression();

// "Make EXE": an archive chosen in the archiver's target directory is made
// a self-extracting file; "No File Was Selected.." when none was chosen.
void MakeExe();
// "Run Pklite": a program chosen in the current directory is compressed;
// "No File Was Selected.." when none was chosen.
void CompressExecutable();

}  // namespace shell
