#pragma once

namespace editor {

// The configuration program from its welcome to its end, on the console in
// force; returns the exit code.
int RunJvcfg();

}  // namespace editor
