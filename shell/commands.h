#pragma once

#include <cstdint>

namespace shell {

// The command number (MenuCommand) of each menu entry. The menu reports it
// when the entry is chosen and passes it with F1 as the help index, so it
// is also the number of the entry's help topic: the values are fixed.
enum MenuCommand : uint16_t {
  // The bar entries open their sub-menus and are never carried out.
  cmJevoMenu = 0,
  cmUnJevoMenu = 1,
  cmSetupMenu = 2,
  cmAccessoriesMenu = 40,
  // "JEvo"
  cmSelectFiles = 4,
  cmNameArchive = 5,
  cmChangeJvDefault = 7,
  cmStartJv = 8,
  cmChangeDir = 9,
  cmExit = 11,
  // "UnJEvo"
  cmSelectFileName = 19,
  cmFilesToDeArchive = 20,
  cmChangeUnJvDefault = 22,
  cmStartUnJevo = 23,
  cmViewArchiveList = 24,
  // "Setup"
  cmSelectDefaultJv = 28,
  cmSelectDefaultUnJv = 31,
  cmSelectArchiveViewer = 10,
  cmSelectDefaultScan = 12,
  cmSelectDefaultClean = 13,
  cmSelectExeDefault = 14,
  // "Accesories"
  cmViewTextFile = 41,
  cmMakeExe = 42,
  cmVirusScan = 43,
  cmRunClean = 44,
  cmRunPklite = 103,
  cmDosCommand = 15,
  cmFileUtilities = 16,
};

using CommandHandler = void (*)();

// What a command does; nullptr for a number that no command has (the bar
// entries among them).
CommandHandler FindShellCommand(uint16_t command);

// Carries out the command of a chosen menu entry; a number that no command
// has does nothing.
void RunShellCommand(uint16_t command);

}  // namespace shell
