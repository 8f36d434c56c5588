// The processor's output stage: the master gain, glided per sample, and the limiter, with
// its place in the saved state.
#include "plugin/PluginProcessor.h"

#include <array>
#include <cmath>

namespace
{
// The one-pole glide of the effects' smoothed values, per sample.
constexpr float kMasterGlide = 0.001f;
// Gains are worked out in runs of this many samples and then applied to every channel.
constexpr int kGainRun = 256;

const char* limiterText (bool on)
{
    return on ? "On" : "Off";
}

// One glide step; a step that no longer changes the value ends the glide on the target, so a
// settled master multiplies by exactly the parameter's value.
float glideStep (float value, float target) noexcept
{
    const float next = value + (target - value) * kMasterGlide;
    return next == value ? target : next;
}
} // namespace

void FmSynthAudioProcessor::writeLimiterState (juce::ValueTree& state) const
{
    state.setProperty ("limiter", limiterText (isLimiterEnabled()), nullptr);
}

void FmSynthAudioProcessor::readLimiterState (const juce::ValueTree& state)
{
    const auto text = state.getProperty ("limiter").toString().trim();

    if (text.equalsIgnoreCase (limiterText (true)))
        setLimiterEnabled (true);
    else if (text.equalsIgnoreCase (limiterText (false)))
        setLimiterEnabled (false);
    else if (!state.hasProperty ("limiter"))
        setLimiterEnabled (wrapperType == wrapperType_Standalone);
    // An unreadable value leaves the setting as it is.
}

bool FmSynthAudioProcessor::applyOutputStage (juce::AudioBuffer<float>& buffer, bool silent)
{
    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const float target = blockParams.master->load();

    if (masterSmoothed < 0.0f || !std::isfinite (masterSmoothed) || !std::isfinite (target))
        masterSmoothed = target;

    const bool on = limiterRequested.load();

    if (on != limiterActive)
    {
        limiterActive = on;
        limiter.reset();
    }

    // A silent block is all +0, and +0 times a finite, non-negative gain stays +0: only the
    // glide and the limiter's release move on.
    if (silent && target >= 0.0f && masterSmoothed >= 0.0f)
    {
        for (int i = 0; i < n && masterSmoothed != target; ++i)
            masterSmoothed = glideStep (masterSmoothed, target);

        if (limiterActive)
            limiter.skipSilence (n);

        return true;
    }

    if (masterSmoothed == target)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), target, n);
    }
    else
    {
        std::array<float, kGainRun> gains {};

        for (int start = 0; start < n; start += kGainRun)
        {
            const int run = std::min (kGainRun, n - start);

            for (int i = 0; i < run; ++i)
            {
                masterSmoothed = glideStep (masterSmoothed, target);
                gains[(size_t) i] = masterSmoothed;
            }

            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch, start),
                                                       gains.data(), run);
        }
    }

    if (limiterActive && numChannels > 0)
        limiter.process (buffer.getWritePointer (0),
                         numChannels > 1 ? buffer.getWritePointer (1) : nullptr, n);

    return false;
}
