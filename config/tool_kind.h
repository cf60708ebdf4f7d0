#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace config {

// The kinds of external tool; each keeps its configurations in files with
// its own extension and has one default in the defaults file.
enum ToolKind : uint8_t {
  tkArchive,
  tkUnarchive,
  tkViewer,
  tkExeMaker,
  tkScan,
  tkClean,
  tkPkLite,
};

inline constexpr size_t kToolKindCount = 7;

inline constexpr std::array<ToolKind, kToolKindCount> kAllToolKinds = {
    tkArchive, tkUnarchive, tkViewer, tkExeMaker, tkScan, tkClean, tkPkLite};

// The configuration file extension of a kind, with its dot (".ZFG").
constexpr std::string_view Extension(ToolKind kind) {
  constexpr std::array<std::string_view, kToolKindCount> kExtensions = {
      ".ZFG", ".UFG", ".VFG", ".XFG", ".RFG", ".LFG", ".TFG"};
  return kExtensions[kind];
}

}  // namespace config
