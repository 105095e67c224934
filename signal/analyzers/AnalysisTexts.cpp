// The text forms of the analysis enumerations.
// Tested by: signal/tests/SignalAnalyzerTest.cpp.
#include "signal/analyzers/AnalysisTexts.h"

#include <array>

namespace sig {

namespace {

// S := Texts[Value] when Value has a text.
template <std::size_t N>
void Caption(std::size_t Value, const std::array<const char*, N>& Texts, std::string& S) {
  // An out-of-range Value leaves S as it was instead of indexing past the table. With N 4, Value 4
  // changes nothing.
  if (Value < N) S = Texts[Value];
}

}  // namespace

void InterpolationPrecisionCaption(TInterpolationPrecision Value, std::string& S) {
  // Value is used as a position, so each table's order must follow its enumeration's order.
  static constexpr std::array<const char*, 4> texts = {"1/100", "1/10000", "1E-6", "1E-8"};
  Caption(Value, texts, S);
}

void TimeTransformCaption(TTimeTransform Value, std::string& S) {
  static constexpr std::array<const char*, 7> texts = {"Window",
                                                       "Autocorreation",
                                                       "Cross correlation",
                                                       "Discrete cosine transform",
                                                       "Inverse discrete cosine transform",
                                                       "Real cepstrum",
                                                       "Complex cepstrum"};
  // Only this caption clears S first, so an unknown transform gives an empty text rather than the
  // caller's previous one.
  S.clear();
  Caption(Value, texts, S);
}

void AutoCorrTypeCaption(TAutoCorrType Value, std::string& S) {
  static constexpr std::array<const char*, 3> texts = {"Normal", "Biased", "Unbiased"};
  Caption(Value, texts, S);
}

void InterpolationMethodCaption(TInterpolationMethod Value, std::string& S) {
  static constexpr std::array<const char*, 7> texts = {
      "None", "Numeric", "Quadratic", "Barycentric", "Quinn''s first", "Quinn''s second", "Jain''s"};
  Caption(Value, texts, S);
}

void SpectrumMethodCaption(TSpectrumMethod Value, std::string& S) {
  // There are six texts; any later method value gets none and leaves S unchanged.
  static constexpr std::array<const char*, 6> texts = {"FFT",        "Yule-Walker",         "Burg",
                                                       "Covariance", "Modified covariance", "Chirp-Z transform"};
  Caption(Value, texts, S);
}

void AveragingCaption(TAveraging Value, std::string& S) {
  // Ten positions but only seven distinct texts. Two modes each share "Linear", "Peak-hold" and
  // "Complex linear", so a report cannot tell those pairs apart.
  static constexpr std::array<const char*, 10> texts = {
      "None",      "Linear",         "Exponential",    "Linear",         "Peak-hold",
      "Peak-hold", "Peak and decay", "Complex linear", "Complex linear", "Complex exponential"};
  Caption(Value, texts, S);
}

void IntegrationCaption(TIntegration Value, std::string& S) {
  static constexpr std::array<const char*, 5> texts = {"None", "Integrate 1x", "Integrate 2x", "Differentiate 1x",
                                                       "Differentiate 2x"};
  Caption(Value, texts, S);
}

}  // namespace sig
