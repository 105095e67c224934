// Processes a test watches end: a helper that a program started, say, which
// must not outlive it. A process is known by its id and its start time, so
// that an id the system has given to another process since is not taken for
// it; one that has ended but that no one has reaped yet (a zombie, whose
// parent is gone and whose new parent has not reaped it) counts as ended.
//
//   const std::string hanging = WriteHangingProgram(dir.Path(), "planner");
//   ... a program is told to run it, and gives up on it ...
//   for (const TWatchedProcess& p : HangingProgramProcesses(hanging, 30s))
//     EXPECT_TRUE(ProcessEndsWithin(p, 30s));
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace orvel::testing {

struct TWatchedProcess {
  pid_t Id = 0;
  std::string Started;  // its start time, as /proc/<id>/stat gives it; empty for none
};

// The bytes of a file of /proc; empty when it cannot be read, as when its
// process ends, between the opening and the reading too (where an input
// stream would throw).
std::string ProcFile(const std::filesystem::path& path);

// The process that has the id now; Started is empty when none has.
TWatchedProcess WatchProcess(pid_t id);

// Whether the process has ended, waiting for it up to limit.
bool ProcessEndsWithin(const TWatchedProcess& process, std::chrono::milliseconds limit);

// The first line of a file (without its end) once the whole line is there,
// waiting for it up to limit; empty when it is not.
std::string FirstLineOnceThere(const std::filesystem::path& path, std::chrono::milliseconds limit);

// Writes into folder a program that hangs as a measuring helper might (a
// script that ORVEL_FFTW_PLANNER names): it starts a child that sleeps and
// sleeps itself, both holding its standard output open and writing nothing,
// once it has written both their ids to <its path>.ids. Returns its path.
std::string WriteHangingProgram(const std::filesystem::path& folder, const std::string& name);

// The two processes of a hanging program, once it has started them; fewer
// when it has not within limit.
std::vector<TWatchedProcess> HangingProgramProcesses(const std::string& program, std::chrono::milliseconds limit);

}  // namespace orvel::testing
