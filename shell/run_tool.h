#pragma once

#include <functional>

namespace shell {

// The tool runs of the shell, each from its kind's loaded configuration.
enum class RunKind {
  Archive,         // every selected file into the named archive ("Start JV", F9)
  Unarchive,       // the chosen archive, whole or by names ("Start UnJevo")
  SelfExtracting,  // a self-extracting file of the chosen archive
  Scan,            // the virus scan of the configured target ("Virus Scan")
  Clean,           // the virus clean of a chosen file or the target ("Run Clean")
  ExeCompression,  // compression of the chosen executable
};

// The one run routine: the kind's work within the run frame.
void RunTool(RunKind kind);

// The frame every run has: the bottom line is cleared and the screen saved
// (its boxes put back what they covered, the help lines are kept), `work`
// runs, then the screen is as before and the top line is cleared.
void WithRunFrame(const std::function<void()>& work);

}  // namespace shell
