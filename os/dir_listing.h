#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/attributes.h"

namespace os {

// One entry of a directory listing. The name and kind come from the directory
// read itself; the details need a stat each and are read only when asked for,
// so a directory of many thousand files lists at once.
struct ListedEntry {
  std::string name;           // as the system spells it
  uint8_t attributes = 0;     // hidden, system and directory at once; read-only with the details
  bool detailsKnown = false;  // attributes, size and time are complete
  uint64_t size = 0;
  int64_t modified = 0;  // seconds since the epoch

  bool isDirectory() const { return attributes & kDirectory; }
};

// Reads the entries of a directory, without "." and "..", in the order the
// system gives them. Kinds come from the entry types of the read; only
// entries of unknown type and symbolic links are looked up (links are
// followed, so a link to a directory is a directory). False, with errno set,
// when the directory cannot be read.
bool ListDirectory(const std::string& directory, std::vector<ListedEntry>& entries);

// Completes an entry's details with a stat of directory/name. An entry that
// vanished keeps what the read told and counts as known.
void FillDetails(const std::string& directory, ListedEntry& entry);

}  // namespace os
