#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The log of archives made: a text file in the program directory, named by
// the defaults' log file name, with lines ending in CR LF. Each entry is the
// date, the archive as the archiver was told to write it, and the files put
// into it:
//   Process Date: SUN DEC 20 2026
//   File: /home/user/archives/BACKUP Contains the following files:
//   /home/user/docs/letter.txt
// Names keep their spelling; a control character in one is written out
// (\x0A for a line feed, \\ for a backslash), so no name can make a line of
// its own or reach the terminal of someone reading the log.

// The date as an entry shows it: weekday and month as the first three
// letters of their English names in capitals, the day as two digits, the
// year; whatever the locale.
std::string LogDate(const std::tm& date);
// One entry, every line ended by CR LF.
std::string ArchiveLogEntry(std::string_view date, std::string_view archivePath,
                            const std::vector<std::string>& files);
// Where the log is: the program directory joined to the log file name.
std::string ArchiveLogPath();

// Appends today's entry for the archive and the files put into it to an
// existing log. False, writing nothing, when there is no log; otherwise
// true, also when the log could not be opened ("Error Opening Log file..."
// was shown). An end-of-file mark (1Ah) within the last 128 bytes ends the
// old text: the log is cut at the first such mark and the entry written
// from there.
bool AppendArchiveLog(std::string_view archivePath, const std::vector<std::string>& files);
// Makes the log hold just that entry (an existing log is emptied first);
// "Error Opening Log file..." when it cannot be made.
void CreateArchiveLog(std::string_view archivePath, const std::vector<std::string>& files);

}  // namespace shell
