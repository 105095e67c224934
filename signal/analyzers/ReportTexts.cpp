// The number and date texts that the analysers' text reports share.
#include "signal/analyzers/AnalyzerInternal.h"

#include "platform/classlib/SysUtils.h"

namespace sig {

std::string detail::GeneralText(double X) { return classlib::FloatToStr(X); }

std::string detail::NowText() { return classlib::FormatDateTime("ddddd tt", classlib::Now()); }

}  // namespace sig
