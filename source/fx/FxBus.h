#pragma once

#include "fx/Chorus.h"
#include "fx/Delay.h"
#include "fx/FxParams.h"
#include "fx/Reverb.h"

#include <array>

namespace fx
{

// The chorus phase after `frames` steps of phase += step with one wrap to [0, 1) per step,
// bit for bit the plain loop, in far fewer operations (see FxBus.cpp).
double advancePhase (double phase, double step, int frames) noexcept;

// The effects chain after the voices: chorus, then delay, then reverb, each working in
// place on the previous stage's output. Only prepare allocates.
struct FxBus
{
    Chorus chorus;
    Delay delay;
    Reverb reverb;

    // Sizes and clears every stage for the rate (44100 when it is 0 or below), then resets.
    void prepare (double sampleRate);
    // True once prepare has sized every stage.
    bool isPrepared() const noexcept;
    // Clears the audio history of every stage; parameter targets are kept.
    void reset();
    // Clamps the record into the stages' targets. The reverb's delays are recomputed only
    // when its size or damping actually changes.
    void setParams (const FxParams& params);
    // One stereo frame in place: the run below with one frame.
    // Before prepare every stage passes the audio through unchanged, so a host that runs
    // blocks without preparing hears the dry signal.
    void process (float& left, float& right);
    // A run of frames in place, bit for bit what the per-frame process gives frame after
    // frame, for about two thirds of the cost: each stage works through the frames on its
    // own, so its state stays in registers and the chorus's sines overlap. left and right
    // are separate arrays of numFrames samples; with right == nullptr the buffer is mono:
    // each left sample is also the right input, and only the left result is kept.
    void process (float* left, float* right, int numFrames);

    // True when every delay line and every comb filter state holds exactly +0 and every
    // smoothed and target value is finite and in its range. Then a run of +0 input frames
    // gives +0 output frames and leaves all audio state at +0: only the glides, the chorus
    // phase and the write positions move.
    bool isSilent() const noexcept;
    // Advances the bus by numFrames frames of +0 input exactly as process would, without
    // touching the lines: the caller's output is +0 for those frames. Only when isSilent().
    void skipSilence (int numFrames) noexcept;

private:
    // For each delay line (chorus L/R, delay L/R, then the reverb's left and right lines,
    // combs before all-passes): how many of its latest writes were +0, up to its length. A
    // line whose count has reached its length holds nothing but +0. Counted per run of
    // frames in process (a run whose input is not all +0 counts as not silent).
    static constexpr int kLines = 16;
    std::array<int, kLines> zeroWrites {};

    template <typename Visit>
    void forEachLine (Visit visit);
    void markAllLinesClear();
    void countZeroWrites (int numFrames);
};

} // namespace fx
