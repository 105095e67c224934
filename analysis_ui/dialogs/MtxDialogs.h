// The analysis windows' dialog routines: the component dialog that opens a
// component's editor form (ComponentDialog.h), the parameter template files
// (MtxTemplateFiles.h), the progress dialogs' window (MtxProgressForm.h),
// and the copies of vectors and matrices to and from string grids
// (MtxGridCopy.h).
#pragma once

#include "analysis_ui/controls/MtxGridCopy.h"
#include "analysis_ui/dialogs/ComponentDialog.h"
#include "analysis_ui/dialogs/MtxProgressForm.h"
#include "analysis_ui/dialogs/MtxTemplateFiles.h"
