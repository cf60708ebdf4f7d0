#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// File attributes with the bit values DOS gave them. On this host a name
// starting with a dot is hidden, anything neither a regular file nor a
// directory (device, socket, FIFO, dangling link) is system, and a file
// without its owner write bit is read-only. There are no volume labels and
// no archive bit.
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolumeLabel = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
inline constexpr uint8_t kAnyFile = 0x3F;

// The attributes of the entry `name` whose (followed) mode is `mode`.
uint8_t AttributesOf(std::string_view name, mode_t mode);
// Those of the name alone, and of a kind told by a directory read: hidden,
// system and directory, everything but read-only.
uint8_t NameAndKindAttributes(std::string_view name, bool isDirectory, bool isRegular);

// The attributes of a path, following symbolic links; none when the system
// cannot tell them.
std::optional<uint8_t> GetAttributes(const std::string& path);

// The rule of a DOS directory search: ordinary and read-only files are always
// found; hidden, system and directory entries only when the filter holds
// their bits.
bool PassesAttributeFilter(uint8_t attributes, uint8_t filter);

}  // namespace os
