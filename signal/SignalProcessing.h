// SignalProcessing: the signal layer's unit of processing components that
// make or reshape signals: the formula generator, the filter, channel
// routing and block buffers, and the rate changers.
//
// Its classes are registered by name (so that component streams and dialogs
// can create them) by InitSignal (signal/SignalInit.h).
#pragma once

#include "signal/processing/MultiRate.h"
#include "signal/processing/RateConverter.h"
#include "signal/processing/SignalBuffers.h"
#include "signal/processing/SignalChannels.h"
#include "signal/processing/SignalDemodulator.h"
#include "signal/processing/SignalFilter.h"
#include "signal/generators/SignalGenerator.h"

namespace sig {

// Registers TSignalGenerator, TSignalFilter, TSignalMux, TSignalDemux,
// TSignalIncBuffer, TSignalDecBuffer, TSignalInterpolator, TSignalDecimator,
// TSignalDemodulator, TBandlimitedInterpolator and TSignalRateConverter with
// the class registry, and takes them out again.
void RegisterSignalProcessingClasses();
void UnregisterSignalProcessingClasses();

}  // namespace sig
