// The layer's start-up and finalisation.
//
// Tested by: analysis_ui/tests/ValuesWindowTest.cpp, analysis_ui/tests/MtxProgressFormTest.cpp,
//            analysis_ui/tests/SignalSeriesTest.cpp
#include "analysis_ui/AnalysisUiInit.h"

#include "analysis_ui/windows/FileReadDialog.h"
#include "analysis_ui/windows/FIRDesign.h"
#include "analysis_ui/dialogs/MtxProgressForm.h"
#include "analysis_ui/matrices/NumoraKiv.h"
#include "analysis_ui/charts/SignalDiscreteSeriesEdit.h"
#include "analysis_ui/windows/SignalGen.h"
#include "analysis_ui/charts/SignalSeriesKiv.h"
#include "analysis_ui/windows/SignalInDialog.h"
#include "analysis_ui/windows/SignalOutDialog.h"
#include "analysis_ui/windows/SignalToolsDialogs.h"
#include "analysis_ui/charts/SignalToolsKiv.h"
#include "analysis_ui/windows/SpectrumAna.h"
#include "analysis_ui/windows/TimeAna.h"
#include "analysis_ui/windows/CrossSpectrumAna.h"
#include "analysis_ui/windows/BiSpectrumAna.h"
#include "analysis_ui/tools/ToolEditors.h"

namespace analysis_ui {

namespace {
// Start-ups run on the GUI thread only.
int& InitCount() {
  // A function-local static, set to zero on first use and shared by InitAnalysisUi and
  // DoneAnalysisUi; nothing locks it.
  static int count = 0;
  return count;
}
}  // namespace

void InitAnalysisUi() {
  // Registration happens only on the first call; later calls just raise the count, so two calls
  // need two matching DoneAnalysisUi calls before anything is unregistered.
  if (InitCount()++ > 0) return;
  RegisterMtxDialogs();
  RegisterNumoraKiv();
  RegisterSignalToolsKiv();
  RegisterAnalysisTools();
  RegisterToolEditors();
  RegisterSignalToolsDialogs();
  RegisterTimeAna();
  RegisterFileReadDialog();
  RegisterSignalSeriesKiv();
  RegisterSignalDiscreteSeriesEdit();
  RegisterCrossSpectrumAna();
  RegisterSignalInDialog();
  RegisterSignalOutDialog();
  RegisterFIRDesignForm();
  RegisterBiSpectrumAna();
  RegisterSignalGenForm();
  RegisterSpectrumAnaForm();
}

void DoneAnalysisUi() {
  // The zero check keeps an unmatched call from driving the count below zero. Otherwise the count
  // drops and the registrations stay until it reaches zero: after two InitAnalysisUi calls, the
  // first DoneAnalysisUi leaves the count at 1 and returns.
  if (InitCount() == 0 || --InitCount() > 0) return;
  UnregisterBiSpectrumAna();
  UnregisterCrossSpectrumAna();
  UnregisterSignalGenForm();
  UnregisterFIRDesignForm();
  UnregisterTimeAna();
  UnregisterSignalOutDialog();
  UnregisterSignalInDialog();
  UnregisterFileReadDialog();
  UnregisterSignalDiscreteSeriesEdit();
  UnregisterSignalSeriesKiv();
  UnregisterSpectrumAnaForm();
  UnregisterSignalToolsDialogs();
  UnregisterToolEditors();
  UnregisterAnalysisTools();
  UnregisterSignalToolsKiv();
  UnregisterNumoraKiv();
  UnregisterMtxDialogs();
}

}  // namespace analysis_ui
