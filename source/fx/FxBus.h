#pragma once

#include "fx/Chorus.h"
#include "fx/Delay.h"
#include "fx/FxParams.h"
#include "fx/Reverb.h"

namespace fx
{

// The effects chain after the voices: chorus, then delay, then reverb, each working in
// place on the previous stage's output. Only prepare allocates.
struct FxBus
{
    Chorus chorus;
    Delay delay;
    Reverb reverb;

    // Sizes and clears every stage for the rate (44100 when it is 0 or below), then resets.
    void prepare (double sampleRate);
    // Clears the audio history of every stage; parameter targets are kept.
    void reset();
    // Clamps the record into the stages' targets. The reverb's delays are recomputed only
    // when its size or damping actually changes.
    void setParams (const FxParams& params);
    // One stereo frame in place.
    void process (float& left, float& right);
    // A run of frames in place, bit for bit what the per-frame process gives frame after
    // frame, for about two thirds of the cost: each stage works through the frames on its
    // own, so its state stays in registers and the chorus's sines overlap. left and right
    // are separate arrays of numFrames samples; with right == nullptr the buffer is mono:
    // each left sample is also the right input, and only the left result is kept.
    void process (float* left, float* right, int numFrames);
};

} // namespace fx
