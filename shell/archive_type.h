#pragma once

#include <cstddef>
#include <cstdint>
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
// A 7z or RAR archive behind a program that unpacks it: `start` is the
// file's first bytes (as many as kStubSearchBytes), `fileSize` its size.
// The archive's mark must be followed by what such an archive has next,
// since the program itself holds the mark as it looks for its archive.
inline constexpr size_t kStubSearchBytes = size_t(4) << 20;
ArchiveType RecogniseBehindStub(std::span<const unsigned char> start, uint64_t fileSize);
// The same for a file; Unknown for one that cannot be read.
ArchiveType ArchiveTypeOfFile(const std::string& path);

// The type as the user is told of it: "7Z", "LZH".
std::string_view TypeName(ArchiveType type);

}  // namespace shell
