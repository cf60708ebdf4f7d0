#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/environment.h"

namespace os {

// The command interpreter: the program that COMSPEC in `environment` names
// when that is an executable regular file (a name without "/" is looked up
// on the environment's PATH), else /bin/sh.
std::string CommandInterpreter(const Environment& environment);

// The executable file a program name stands for, as the command
// interpreter finds it: a name with "/" is a path, any other is looked up in
// the directories of searchPath (joined by ':'; an empty entry is the
// current directory). Empty when there is none.
std::string FindProgram(std::string_view searchPath, const std::string& name);

// The file a program name stands for, executable or not: as FindProgram,
// but any file that is not a folder counts. For telling why a program
// could not be run.
std::string FindFile(std::string_view searchPath, const std::string& name);

// The interpreter a script's first line names ("#!/bin/sh -e" gives
// "/bin/sh"); empty for a file that does not start with "#!".
std::optional<std::string> ScriptInterpreter(const std::string& path);

// The program and arguments that run `command`. Through the interpreter the
// command line is handed over whole: {interpreter, "-c", command}. Without
// it, the first blank-separated word names the program (looked up on PATH
// when it has no "/") and the other words are its arguments.
std::vector<std::string> CommandArguments(const Environment& environment, std::string_view command,
                                          bool useInterpreter);

// The bytes the system leaves for the arguments of a program started with
// `environment`: its limit on arguments and environment together, less the
// environment's share and a margin for what a start adds (PWD).
size_t ArgumentRoom(const Environment& environment);
// The bytes one argument takes of that room: its text, its NUL and the
// pointer to it.
inline size_t ArgumentBytes(std::string_view argument) {
  return argument.size() + 1 + sizeof(char*);
}

// A command line that the interpreter would only hand to one program, as
// that program is started without it.
struct DirectStart {
  std::vector<std::string> argv;
  // The environment given, with PWD as the interpreter exports it: kept
  // when it names the current directory, else set to its path.
  Environment environment;
};

// The direct start of a command line: where the interpreter is the default
// one (/bin/sh) and the line is "exec" followed by words made only of what
// ShellQuote makes (QuotedWords), the first a program the interpreter
// would find (FindProgram). Started so, in the same directory, the program
// runs as it would in the interpreter's place. Empty for any other line,
// which goes through the interpreter.
std::optional<DirectStart> DirectArguments(const Environment& environment,
                                           std::string_view command);

}  // namespace os
