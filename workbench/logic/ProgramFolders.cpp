// The program's folders.
// Tested by: tests/SettingsFileTest.cpp
#include "workbench/logic/ProgramFolders.h"

#include <filesystem>
#include <system_error>

namespace workbench {

namespace {

// The data folder seen from the executable's folder, as the build's install
// directories place them (CMAKE_INSTALL_BINDIR, CMAKE_INSTALL_DATADIR/orvel):
// "../share/orvel" unless the build chose other folders.
constexpr const char* DataDirFromBin = ORVEL_DATA_DIR_FROM_BIN;

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string ExecutableDir() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : executable.parent_path().string();
}

std::string InstalledDataDir(const std::string& executableDir) {
  if (executableDir.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(executableDir) / DataDirFromBin;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return {};
  return folder.lexically_normal().string();
}

std::string SampleHistoryFolder(const std::string& executableDir) {
  if (executableDir.empty()) return {};
  if (IsFile(std::filesystem::path(executableDir) / SampleHistoryName)) return executableDir;
  const std::string data = InstalledDataDir(executableDir);
  if (!data.empty() && IsFile(std::filesystem::path(data) / SampleHistoryName)) return data;
  return {};
}

}  // namespace workbench
