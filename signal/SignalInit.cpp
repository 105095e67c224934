// The signal layer's start-up and finalisation, and the SignalTools unit's
// class registration.
// Tested by: signal/tests/SignalInitTest.cpp.
#include "signal/SignalInit.h"

#include <mutex>

#include "platform/classlib/ClassRegistry.h"
#include "signal/audio/AudioSignal.h"
#include "signal/analyzers/BispectrumAnalyzer.h"
#include "signal/analyzers/CrossSpectrumAnalyzer.h"
#include "signal/audio/SigMixer.h"
#include "signal/analyzers/SignalAnalyzer.h"
#include "signal/SignalFiles.h"
#include "signal/SignalProcessing.h"
#include "signal/SignalTools.h"
#include "signal/analyzers/SpectrumAnalyzer.h"

namespace sig {

namespace {

// The list is built once, on the first call, and both register and unregister walk this same list,
// so the two stay matched.
const std::vector<const classlib::TClassInfo*>& SignalToolsClasses() {
  static const std::vector<const classlib::TClassInfo*> classes = {
      &TSignal::StaticClassInfo(),           &TSignalList::StaticClassInfo(),
      &TSpectrum::StaticClassInfo(),         &TSpectrumItem::StaticClassInfo(),
      &TSignalItem::StaticClassInfo(),       &TSpectrumCollection::StaticClassInfo(),
      &TSignalCollection::StaticClassInfo(),
  };
  return classes;
}

// A count of InitSignal calls not yet matched by DoneSignal, guarded by Lock, so that nested or
// concurrent start-ups register the classes only once.
struct TInitState {
  std::mutex Lock;
  int Count = 0;
};

// As a function-local static, the state is constructed on first use, whatever the order of static
// initialisation across files.
TInitState& InitState() {
  static TInitState state;
  return state;
}

}  // namespace

void RegisterSignalToolsClasses() { classlib::RegisterClasses(SignalToolsClasses()); }

void UnregisterSignalToolsClasses() {
  for (const classlib::TClassInfo* info : SignalToolsClasses()) classlib::UnRegisterClass(*info);
}

void InitSignal() {
  TInitState& state = InitState();
  std::lock_guard<std::mutex> guard(state.Lock);
  // The post-increment tests the old count. The first call sees 0, registers and leaves 1; a
  // second sees 1, returns and leaves 2.
  if (state.Count++ > 0) return;
  RegisterSignalToolsClasses();
  RegisterSignalProcessingClasses();
  RegisterSpectrumAnalyzerClasses();
  RegisterSignalAnalyzerClasses();
  RegisterCrossSpectrumAnalyzerClasses();
  RegisterBispectrumAnalyzerClasses();
  RegisterSignalFileClasses();
  RegisterAudioSignalClasses();
  RegisterSigMixerClasses();
}

void DoneSignal() {
  TInitState& state = InitState();
  std::lock_guard<std::mutex> guard(state.Lock);
  // A DoneSignal without a pending InitSignal (count 0) does nothing. Otherwise only the call that
  // brings the count from 1 to 0 unregisters: with a count of 2, the first call just leaves 1.
  if (state.Count == 0 || --state.Count > 0) return;
  // Units are taken out in the reverse order of their registration.
  UnregisterSigMixerClasses();
  UnregisterAudioSignalClasses();
  UnregisterSignalFileClasses();
  UnregisterBispectrumAnalyzerClasses();
  UnregisterCrossSpectrumAnalyzerClasses();
  UnregisterSignalAnalyzerClasses();
  UnregisterSpectrumAnalyzerClasses();
  UnregisterSignalProcessingClasses();
  UnregisterSignalToolsClasses();
}

}  // namespace sig
