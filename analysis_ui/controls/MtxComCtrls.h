// The data-editing controls of the analysis windows: the complex-number spin
// edit with its up/down buttons, and the position panel.
#pragma once

#include "analysis_ui/controls/MtxFloatEdit.h"
#include "analysis_ui/controls/MtxPositionPanel.h"
#include "analysis_ui/controls/SpinButtons.h"
