#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

enum class EntryKind {
  File,       // a regular file
  Directory,  // a directory
  Other,      // a device, socket, FIFO or a dangling symbolic link
};

// One name of a directory. Symbolic links are followed: a link to a
// directory is a directory.
struct DirectoryEntry {
  std::string name;
  EntryKind kind = EntryKind::File;
  bool hidden = false;      // the name starts with a dot
  bool executable = false;  // a regular file someone may run
};

// The entries of a directory, without "." and "..", in the order the system
// gives them. False, with errno set, when the directory cannot be read.
bool ReadDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries);

// Whether the path names a directory (symbolic links followed).
bool IsDirectory(const std::string& path);

// Sorts entries by name whatever the case of their letters; names that
// differ only in case keep a fixed order.
void SortByName(std::vector<DirectoryEntry>& entries);

// Whether a listed file belongs to a file mask. Programs carry no extension
// here, so a mask whose extension is ".EXE" stands for the executable
// files: it matches an executable file whose name fits the mask with or
// without that extension. Every other mask matches by MatchesMask.
bool EntryMatchesMask(const DirectoryEntry& entry, std::string_view mask);

}  // namespace os
