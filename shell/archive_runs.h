#pragma once

namespace shell {

// The work of the archive and de-archive runs, each in a framed box with
// the tool's output in a run window. RunTool gives them the run frame.

// Runs the archiver once for every selected file, adding it to ArchiveName
// (asked first when empty) in the archiver's target directory, then writes
// the log entry when a log is kept; SelectedFiles and ArchiveName are then
// empty. The runs are a batch (RunBatch): Esc in the report of a failed
// run stops it, and the log lists the files archived until then. Where the
// family's archives can be read back, a file the archive is then found not
// to hold as it is on disk is a failed run too (CheckArchive). With no
// file selected: "No Files Selected to Process".
void RunArchive();
// Gives the children the program and de-archiver directories as PATH, then
// runs the de-archiver on ArchiveName: once per extract name (a batch, as
// the archive run's), or once for the whole archive followed by a pause. ExtractNames and
// ArchiveName are then empty. With no archive: "No Archive file Selected to Process".
void RunUnarchive();

}  // namespace shell
