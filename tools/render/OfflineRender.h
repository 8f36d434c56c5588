#pragma once

#include "plugin/PluginProcessor.h"

#include <functional>

// Drives the real processor offline: MIDI at sample positions goes through
// processBlock in fixed-size blocks, and every sample the processor produces is
// handed on unchanged.
namespace render
{
struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int numChannels = 2;
    // Seconds rendered after the last event; below 0 the render instead runs
    // until the output has been quiet (below kQuietDb) for kQuietSeconds, at most
    // maxQuietTailSeconds after the last event.
    double tailSeconds = -1.0;
    double maxQuietTailSeconds = 10.0;
};

inline constexpr double kQuietDb = -90.0;
inline constexpr double kQuietSeconds = 0.1;
// The audition lets long tails (gongs, big reverbs) ring out further.
inline constexpr double kAuditionMaxQuietTailSeconds = 30.0;

// Sets the processor's output to numChannels, its rate and block size, and calls
// prepareToPlay, as a host does before the first block. False when the processor
// refuses the channel count.
bool prepareProcessor (FmSynthAudioProcessor& processor, const RenderSettings& settings);

// Receives each rendered block: the first numSamples samples of block are output.
using BlockSink = std::function<void (const juce::AudioBuffer<float>& block, int numSamples)>;
// Receives the fraction of the render done so far, after each block.
using ProgressCallback = std::function<void (double fraction)>;

// Renders from sample 0 through lastEventSample (at least as far as the last event
// in midi) and then the tail, feeding each block the events that fall in it.
// The processor must be prepared with the same settings. The processor's latency
// is taken out: its first getLatencySamples() samples are not handed on and the
// render runs as much longer, so every event sounds at its own sample whatever the
// quality. Stops early when a signal asked the program to stop (Interrupt.h).
// Returns the number of samples handed on.
juce::int64 renderOffline (FmSynthAudioProcessor& processor, const juce::MidiBuffer& midi,
                           juce::int64 lastEventSample, const RenderSettings& settings,
                           const BlockSink& sink, const ProgressCallback& progress = {});

// The same render collected into one buffer.
juce::AudioBuffer<float> renderToBuffer (FmSynthAudioProcessor& processor,
                                         const juce::MidiBuffer& midi, juce::int64 lastEventSample,
                                         const RenderSettings& settings);
} // namespace render
