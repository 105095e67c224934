// A file's time stamps moved or kept across a write, for the tests of what
// the program takes for a file unchanged since it read it. Header-only, like
// the history file builder beside it; never included by the program.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace workbench::testing {

// Sets the file's access and modification times `seconds` after those it has.
inline void ShiftTimeStamps(const std::string& path, long seconds) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path);
  timespec times[2] = {status.st_atim, status.st_mtim};
  times[0].tv_sec += seconds;
  times[1].tv_sec += seconds;
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the times of " + path);
}

// Writes bytes as the file's whole content in place, then gives it back the
// access and modification times it had: only its change time tells of the
// write.
inline void WriteKeepingTimeStamps(const std::string& path, const std::string& bytes) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  const timespec times[2] = {status.st_atim, status.st_mtim};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the times of " + path);
}

}  // namespace workbench::testing
