#pragma once

#include <string>
#include <string_view>

namespace os {

// Path helpers. The separator is '/'; a directory text that "ends in a
// separator" is ready to have a name joined to it.

// The path made absolute against base (itself absolute) when it is relative,
// with "." and ".." parts worked out by the text alone (as a shell's cd
// does, without following links) and no separator at its end, except for
// the root "/".
std::string AbsolutePath(std::string_view path, std::string_view base);

// dir + "/" + name, without doubling a separator that dir already ends in.
std::string JoinPath(std::string_view dir, std::string_view name);

// The directory text with exactly one separator at its end ("" stays "").
std::string WithTrailingSeparator(std::string_view dir);

// A path split after its last separator: "sub/*.zfg" gives "sub/" and
// "*.zfg"; a bare name has an empty directory part.
struct PathParts {
  std::string directory;  // with its final separator, or empty
  std::string name;
};
PathParts SplitPath(std::string_view path);

}  // namespace os
