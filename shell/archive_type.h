#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

// The kinds of archive told apart by their first bytes.
enum class ArchiveType { Unknown, Zip, SevenZip, Lzh, Arj, Arc, Rar, Cab, Gzip, Bzip2, Xz, Tar };

// The type of an archive from its first bytes and, for a zip behind a
// program that unpacks it (a self-extracting file), its last ones.
ArchiveType RecogniseArchive(std::span<const unsigned char> head,
                             std::span<const unsigned char> tail);
// The same for a file; Unknown for one that cannot be read.
ArchiveType ArchiveTypeOfFile(const std::string& path);

// The type as the user is told of it: "7Z", "LZH".
std::string_view TypeName(ArchiveType type);

}  // namespace shell
