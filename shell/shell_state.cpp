/*
 * Holds the run's one shared state, built on first use.
 */
#include "shell/shell_state.h"

namespace shell {

ShellState& State() {
  static ShellState state;
  return state;
}

void ResetState() {
  State() = ShellState{};
}

}  // namespace shell
