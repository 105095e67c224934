// The spectrum analyser's dialog and the registration of the dialogs and forms.
//
// Tested by: analysis_ui/tests/ComponentDialogTest.cpp
#include "analysis_ui/windows/SignalToolsDialogs.h"

#include "platform/classlib/ClassRegistry.h"

namespace analysis_ui {

const classlib::TClassInfo& TSpectrumAnalyzerDialog::StaticClassInfo() {
  // Built once, on the first call, as a function-local static. It derives from TMtxDialog's info,
  // exposes Source through its getter and setter, and is marked creatable.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSpectrumAnalyzerDialog>("TSpectrumAnalyzerDialog", TMtxDialog::StaticClassInfo())
          .Property("Source", &TSpectrumAnalyzerDialog::Source, &TSpectrumAnalyzerDialog::SetSource)
          .Creatable()
          .Build();
  return info;
}

void RegisterSignalToolsDialogs() {
  // The base TMtxDialog is registered together with the derived dialog.
  classlib::RegisterClasses({&TMtxDialog::StaticClassInfo(), &TSpectrumAnalyzerDialog::StaticClassInfo()});
}

void UnregisterSignalToolsDialogs() {
  // Unregistering runs in the reverse order: the derived class first, then its base.
  classlib::UnRegisterClass(TSpectrumAnalyzerDialog::StaticClassInfo());
  classlib::UnRegisterClass(TMtxDialog::StaticClassInfo());
}

}  // namespace analysis_ui
