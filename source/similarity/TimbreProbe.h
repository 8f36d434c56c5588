#pragma once

#include "presets/UserPresetFormat.h"
#include "timbre/TimbreFeatures.h"

#include <juce_core/juce_core.h>

#include <atomic>

// Rendering a preset's sound the one way its features are measured: the probe
// note (timbre::kProbeNote ...) through a new processor without the output limiter, in
// 512-sample blocks.
// Any thread but the audio thread; each call builds its own processor.
namespace similarity
{
inline constexpr int kProbeBlockSize = 512;

// The probe's samples (the mean of the output channels) for a preset's
// (parameter ID, plain value) list, applied as a recall applies it: every
// parameter at its default first, then the list; the master volume and the
// bend range stay at their defaults. An empty result when stop became true.
//
// A processor's parameter tree runs a timer on the message thread. A thread
// that renders while the message loop runs passes itself as worker: the
// processor is then destroyed holding the message thread's lock, so that no
// timer callback of it can be running at that moment (the message thread must
// be dispatching messages meanwhile, or the thread must have been asked to exit).
std::vector<float> renderProbe (const presets::ParameterValues& values,
                                const std::atomic<bool>* stop = nullptr,
                                juce::Thread* worker = nullptr);

// renderProbe measured.
timbre::Features measurePreset (const presets::ParameterValues& values);
} // namespace similarity
