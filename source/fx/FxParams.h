#pragma once

namespace fx
{

// The effect settings the processor hands the bus once per audio block. The values are
// taken as given; FxBus::setParams clamps each one into the range noted beside it.
struct FxParams
{
    float revMix = 0.0f;       // reverb wet/dry, 0..1
    float revSize = 0.5f;      // reverb size, 0..1
    float revDamp = 0.5f;      // reverb damping, 0..1
    float dlyTimeMs = 250.0f;  // delay time, 1..1000 ms
    float dlyFeedback = 0.35f; // delay feedback, 0..0.95
    float dlyMix = 0.0f;       // delay wet/dry, 0..1
    float choRateHz = 0.8f;    // chorus LFO rate, 0.05..10 Hz
    float choDepth = 0.5f;     // chorus depth, 0..1
    float choMix = 0.0f;       // chorus wet/dry, 0..1
};

} // namespace fx
