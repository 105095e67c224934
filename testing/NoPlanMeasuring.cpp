// Linked into every test program but the FFT planning's own: its processes
// keep FFTW's quick plans rather than have a helper measure them again in
// each one (two minutes of processor time over a CI run, taken from the
// builds beside it), and no result may depend on the plan an FFT ran on.
// ORVEL_FFTW_PLANNER names a program that measures nothing, so measuring
// ends at once with the quick plans kept; a test or a child given another
// planner keeps it.
#include <cstdlib>

namespace {

const bool kNoPlanMeasuring = ::setenv("ORVEL_FFTW_PLANNER", "/bin/true", 0) == 0;

}  // namespace
