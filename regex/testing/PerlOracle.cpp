// The Perl driver: writes the cases to a file, runs perl once over it and
// reads one result line per case.
// Tested by: regex/tests/RegexPerlTest.cpp.
#include "regex/testing/PerlOracle.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

namespace regex::testlib {
namespace {

#ifndef ORVEL_REGEX_TESTING_DIR
#error "ORVEL_REGEX_TESTING_DIR must name regex/testing"
#endif

// Creates a unique empty file under /tmp by letting mkstemp replace the six X's in place, then
// closes the descriptor so callers reopen the file by its returned name.
std::string TempPath(const char* stem) {
  std::string path = std::string("/tmp/") + stem + "XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot create a temporary file");
  close(fd);
  return path;
}

}  // namespace

// Runs a do-nothing perl program that loads Encode, so a zero exit means both perl and that module
// can be started.
bool PerlAvailable() { return orvel::testing::RunChild({"perl", "-MEncode", "-e", "1"}).ExitCode == 0; }

std::string RunPerlScript(const std::string& program) {
  const std::string path = TempPath("orvel-regex-perl-");
  {
    std::ofstream out(path, std::ios::binary);
    out << program;
  }
  std::string result;
  try {
    result = orvel::testing::CommandOutput("perl '" + path + "'");
  } catch (...) {
    std::remove(path.c_str());
    throw;
  }
  std::remove(path.c_str());
  return result;
}

std::vector<TPerlResult> RunPerl(const std::vector<TPerlCase>& cases) {
  const std::string path = TempPath("orvel-regex-cases-");
  {
    std::ofstream out(path, std::ios::binary);
    static const char* const digits = "0123456789abcdef";
    for (const TPerlCase& c : cases) {
      std::string hex;
      for (unsigned char b : c.Subject) {
        // Writes each subject byte as two lower-case hex digits, so a tab, newline or zero byte in
        // a subject cannot split its line; byte 0x0A becomes "0a".
        hex += digits[b >> 4];
        hex += digits[b & 15];
      }
      out << c.Pattern << '\t' << hex << '\t' << c.Offset << '\t' << c.Groups << '\n';
    }
  }
  std::string output;
  try {
    output = orvel::testing::CommandOutput("perl '" ORVEL_REGEX_TESTING_DIR "/perl_match.pl' < '" + path + "'");
  } catch (...) {
    std::remove(path.c_str());
    throw;
  }
  std::remove(path.c_str());

  std::vector<TPerlResult> results;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    TPerlResult r;
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    // Each output line starts with a tag: "E" sets Refused, "M" sets Matched and is followed by
    // start and end pairs, and any other tag leaves both unset.
    if (tag == "E") {
      r.Refused = true;
    } else if (tag == "M") {
      r.Matched = true;
      int s, e;
      while (fields >> s >> e) r.Spans.emplace_back(s, e);
    }
    results.push_back(std::move(r));
  }
  // Results are paired with cases by position, so only a count mismatch is detectable here.
  if (results.size() != cases.size()) throw std::runtime_error("perl answered a different number of cases");
  return results;
}

}  // namespace regex::testlib
