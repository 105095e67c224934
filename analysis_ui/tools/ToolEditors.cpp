// The registration of the chart tools and of their editor forms.
//
// Tested by: analysis_ui/tests/MarkToolEditorsTest.cpp
#include "analysis_ui/tools/ToolEditors.h"

#include <vector>

#include "analysis_ui/tools/AxisScaleTool.h"
#include "analysis_ui/tools/AxisScaleToolEdit.h"
#include "analysis_ui/tools/MarkToolEditors.h"
#include "analysis_ui/tools/MarkTools.h"
#include "chart/tools/ToolBases.h"
#include "platform/classlib/ClassRegistry.h"

namespace analysis_ui {

namespace {
// Builds the list anew on each call. Registering and unregistering both use it, so the same three
// classes go in and come out.
std::vector<const classlib::TClassInfo*> AnalysisTools() {
  return {&TSpectrumMarkTool::StaticClassInfo(), &TSignalMarkTool::StaticClassInfo(),
          &TAxisScaleTool::StaticClassInfo()};
}
}  // namespace

void RegisterAnalysisTools() { chart::RegisterToolClasses(AnalysisTools()); }

// Removes the classes from the chart's tool registry first, then from the class registry that
// creates objects by name.
void UnregisterAnalysisTools() {
  chart::UnregisterToolClasses(AnalysisTools());
  for (const classlib::TClassInfo* tool : AnalysisTools()) classlib::UnRegisterClass(*tool);
}

// Each editor form factory is registered under its editor class name, the key
// UnregisterToolEditors uses to remove it.
void RegisterToolEditors() {
  using chart_editors::EditorFormFactory;
  chart_editors::RegisterEditorForm("TSpectrumMarkToolEditor", EditorFormFactory<TSpectrumMarkToolEditor>());
  chart_editors::RegisterEditorForm("TSignalMarkToolEditor", EditorFormFactory<TSignalMarkToolEditor>());
  chart_editors::RegisterEditorForm("TAxisScaleToolEditor", EditorFormFactory<TAxisScaleToolEditor>());
}

// Removes the three forms in the reverse order of RegisterToolEditors.
void UnregisterToolEditors() {
  chart_editors::UnRegisterEditorForm("TAxisScaleToolEditor");
  chart_editors::UnRegisterEditorForm("TSignalMarkToolEditor");
  chart_editors::UnRegisterEditorForm("TSpectrumMarkToolEditor");
}

}  // namespace analysis_ui
