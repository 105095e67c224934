// The layer's chart tools (the mark cursors and the axis scale tool) in the
// class registry (what streams create by name) and the chart's registry of
// tool kinds, and their editor forms in the chart editors' form registry
// under the class names the tools give; each taken out again.
//
// Tested by: analysis_ui/tests/MarkToolEditorsTest.cpp
#pragma once

namespace analysis_ui {

void RegisterAnalysisTools();
void UnregisterAnalysisTools();
void RegisterToolEditors();
void UnregisterToolEditors();

}  // namespace analysis_ui
