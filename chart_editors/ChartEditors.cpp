// The chart editors' start-up and shut-down.
//
// Tested by: chart_editors/tests/EditorFormTest.cpp
#include "chart_editors/ChartEditors.h"

#include <optional>
#include <vector>

#include "chart/series/StandardSeries.h"
#include "chart/tools/KivTools.h"
#include "chart/widgets/KivCanvasWidgets.h"
#include "chart_editors/forms/EditorForm.h"
#include "chart_editors/elements/KivAxisIncr.h"
#include "chart_editors/series/KivBaseFuncEdit.h"
#include "chart_editors/elements/KivBrushDlg.h"
#include "chart_editors/elements/KivCustomShapeEditor.h"
#include "chart_editors/series/KivDragPoint.h"
#include "chart_editors/elements/KivEdiFont.h"
#include "chart_editors/elements/KivEdiGrad.h"
#include "chart_editors/series/KivEdiPeri.h"
#include "chart_editors/series/KivFuncEdit.h"
#include "chart_editors/series/KivGally.h"
#include "chart_editors/elements/KivShadowEditor.h"
#include "chart_editors/forms/KivPenDlg.h"
#include "chart_editors/series/KivPoEdi.h"
#include "chart_editors/series/KivToolSeriesEdit.h"
#include "platform/ui/UserDialogs.h"

namespace chart_editors {

namespace {

// Count is the number of InitChartEditors calls not yet matched by DoneChartEditors.
// PreviousColorDialog is the colour dialog function that was installed before the first Init; the
// last Done puts it back.
struct TStartUp {
  int Count = 0;
  chart::TColorDialogFunc PreviousColorDialog;
};

TStartUp& StartUp() {
  static TStartUp startUp;
  return startUp;
}

// One editor form's class name and the factory that creates it.
struct TEditorFormClass {
  const char* Name;
  TEditorFormFactory Make;
};

// Every editor form, by the name its class goes by.
const std::vector<TEditorFormClass>& EditorForms() {
  // Built once and used by both Init and Done, so every form registered is also unregistered.
  static const std::vector<TEditorFormClass> forms{
      {"TPenDialog", EditorFormFactory<TPenDialog>()},
      {"TBrushDialog", EditorFormFactory<TBrushDialog>()},
      {"TKivGradientEditor", EditorFormFactory<TKivGradientEditor>()},
      {"TKivShadowEditor", EditorFormFactory<TKivShadowEditor>()},
      {"TKivFontEditor", EditorFormFactory<TKivFontEditor>()},
      {"TFormKivShape", EditorFormFactory<TFormKivShape>()},
      {"TAxisIncrement", EditorFormFactory<TAxisIncrement>()},
      {"TBaseFunctionEditor", EditorFormFactory<TBaseFunctionEditor>()},
      {"TKivFunctionEditor", EditorFormFactory<TKivFunctionEditor>()},
      {"TKivFuncEditor", EditorFormFactory<TKivFuncEditor>()},
      {"TSeriesPointerEditor", EditorFormFactory<TSeriesPointerEditor>()},
      {"TSeriesToolEditor", EditorFormFactory<TSeriesToolEditor>()},
      {"TDragPointToolEdit", EditorFormFactory<TDragPointToolEdit>()},
  };
  return forms;
}

}  // namespace

void InitChartEditors() {
  // Only the first of nested calls does the work; later calls just raise the count.
  if (StartUp().Count++ > 0) return;
  for (const TEditorFormClass& form : EditorForms()) RegisterEditorForm(form.Name, form.Make);
  // The kinds the series gallery shows first, the tool whose editor is here,
  // and the gallery as the engine's way to pick a kind.
  chart::RegisterStandardSeries();
  chart::RegisterDragPointTool();
  InstallGalleryHooks();
  // SetColorDialog returns the function it replaces, which is kept for DoneChartEditors. The new
  // function writes color only when the user picks one, and returns false on cancel, leaving color
  // unchanged.
  StartUp().PreviousColorDialog = chart::SetColorDialog([](QWidget* owner, chart::TColor& color) {
    const std::optional<ui::TColor> chosen = ui::Dialogs().ColorDialog(owner, color);
    if (!chosen) return false;
    color = *chosen;
    return true;
  });
}

void DoneChartEditors() {
  // A Done without a matching Init does nothing, and the count never goes below zero. For example,
  // Init, Init, Done leaves Count at 1 with nothing undone; the next Done tears down, in the
  // reverse order of Init.
  if (StartUp().Count == 0 || --StartUp().Count > 0) return;
  RemoveGalleryHooks();
  chart::UnregisterDragPointTool();
  chart::UnregisterStandardSeries();
  for (const TEditorFormClass& form : EditorForms()) UnRegisterEditorForm(form.Name);
  chart::SetColorDialog(std::move(StartUp().PreviousColorDialog));
}

}  // namespace chart_editors
