// Tested by: testing/tests/ChildProcessTest.cpp (the hanging program) and
// platform/spl/tests/FftPlanningTest.cpp (processes seen running and ended).
#include "testing/ProcessWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "testing/TestSupport.h"

namespace orvel::testing {

namespace {

using TClock = std::chrono::steady_clock;

constexpr auto kPoll = std::chrono::milliseconds(2);

// The process's start time and state from /proc/<id>/stat: "id (name) state
// ..." with the start time the twenty-second field; the name may hold
// anything, so the fields are counted from its last ')'.
TWatchedProcess Seen(pid_t id, char& state) {
  TWatchedProcess process{id, {}};
  state = '?';
  const std::string stat = ProcFile("/proc/" + std::to_string(id) + "/stat");
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return process;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  for (int number = 3; number <= 22; ++number) {
    if (!(fields >> field)) return process;
    if (number == 3) state = field[0];
  }
  process.Started = field;
  return process;
}

bool Ended(const TWatchedProcess& process) {
  if (process.Started.empty()) return true;  // none had the id when it was watched
  char state = '?';
  const TWatchedProcess now = Seen(process.Id, state);
  return now.Started != process.Started || state == 'Z' || state == 'X';
}

// Whether done() holds, asking until limit has passed (at least once).
template <typename TDone>
bool Within(std::chrono::milliseconds limit, const TDone& done) {
  for (const auto end = TClock::now() + limit;; std::this_thread::sleep_for(kPoll)) {
    if (done()) return true;
    if (TClock::now() >= end) return false;
  }
}

}  // namespace

std::string ProcFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  // A read that fails part way leaves a text cut short, which no caller may parse.
  return n == 0 ? text : std::string();
}

TWatchedProcess WatchProcess(pid_t id) {
  char state = '?';
  return Seen(id, state);
}

bool ProcessEndsWithin(const TWatchedProcess& process, std::chrono::milliseconds limit) {
  return Within(limit, [&process] { return Ended(process); });
}

std::string FirstLineOnceThere(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  // A writer that appends makes the file before it writes a byte to it, so
  // the file being there says nothing of its line being there.
  std::string text;
  std::size_t end = std::string::npos;
  if (!Within(limit, [&] {
        text = FileBytes(path.string());
        return (end = text.find('\n')) != std::string::npos;
      }))
    return {};
  return text.substr(0, end);
}

std::string WriteHangingProgram(const std::filesystem::path& folder, const std::string& name) {
  const std::string path = (folder / name).string();
  // The ids are moved into place whole, so that no one reads half of them.
  // Its standard error is nobody's: a test that reads its program's would
  // otherwise wait for the child that sleeps.
  PutFile(path,
          "#!/bin/sh\n"
          "exec 2>/dev/null\n"
          "sleep 600 &\n"
          "echo \"$$ $!\" > \"$0.part\" && mv \"$0.part\" \"$0.ids\"\n"
          "wait\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

std::vector<TWatchedProcess> HangingProgramProcesses(const std::string& program, std::chrono::milliseconds limit) {
  std::istringstream ids(FirstLineOnceThere(program + ".ids", limit));
  std::vector<TWatchedProcess> processes;
  for (pid_t id = 0; ids >> id;) processes.push_back(WatchProcess(id));
  return processes;
}

}  // namespace orvel::testing
