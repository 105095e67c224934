// The settings file orvel.ini: the generator's last inputs and the search
// ranges of TWorkbenchSettings, kept between runs.
//
// The file lives next to the executable when that folder is the user's own
// and writable (a build folder), else in the user's configuration folder: an
// installed program always keeps it there, and two users never share one.
// Reading never fails on content: a missing file, section or key, or a value
// that is no number, gives the key's default.
#pragma once

#include <cstdint>
#include <string>

#include "workbench/logic/Classes_Remez.h"
#include "workbench/logic/UserMessages.h"

namespace workbench {

inline constexpr const char* SettingsFileName = "orvel.ini";
inline constexpr const char* secOrvelParameters = "OrvelParameters";
inline constexpr const char* secOptimize = "Optimize";

// A settings file larger than this is a bad file, never read: its keys are
// no user's settings, and reading it whole would only cost memory.
inline constexpr std::int64_t SettingsFileMaxSize = 16 * 1024 * 1024;

// The record with the default of every key (and MomentumIndex 0).
TWorkbenchSettings DefaultWorkbenchSettings();

// executableDir/orvel.ini when the program there is not installed (no
// InstalledDataDir) and executableDir belongs to the effective user, who can
// write it; else configDir/orvel.ini. A folder has one owner, so no two users
// ever get the same file next to the program; and a folder the user may write
// but does not own (shared with a group, or another user's build run by root)
// is not theirs to keep settings in.
std::string SettingsFilePath(const std::string& executableDir, const std::string& configDir);
// The "Orvel" folder in the user's configuration folder: $XDG_CONFIG_HOME/Orvel,
// or ~/.config/Orvel when XDG_CONFIG_HOME is not set.
std::string UserConfigDir();
// The path for the running program: SettingsFilePath(ExecutableDir(), UserConfigDir()).
std::string DefaultSettingsFilePath();

// Every key of the file, or its default. The byte keys ("Method", "FilterType",
// "TextMode", "Zoom") give their default for a value outside 0..255; "Grid1"
// keeps its first 10 characters (UTF-8 in the file, Windows-1251 in the
// record; a blank it ends with is kept). Raises EWorkbenchFile naming the file when
// it exists but cannot be read, or is larger than SettingsFileMaxSize.
TWorkbenchSettings ReadWorkbenchSettings(const std::string& fileName);
// The same for the program's start: a file that cannot be read gives every
// key's default, after one warning that names it.
TWorkbenchSettings ReadWorkbenchSettings(const std::string& fileName, TUserMessages& messages);

// Writes every field to its key (other keys and comments in the file are kept;
// a file larger than SettingsFileMaxSize is replaced with the keys alone),
// creating the folder when needed. The file is replaced whole or not at all;
// a failure raises EWorkbenchFile naming the file.
void WriteWorkbenchSettings(const std::string& fileName, const TWorkbenchSettings& settings);

}  // namespace workbench
