#include "processor/VoiceRateGroups.h"

#include "processor/VelmoraSynthesiser.h"

#include <algorithm>
#include <cmath>

namespace
{
// Host samples a group stays silent before its decimator stops: long past the
// decay of the half-band filters' tails.
constexpr int kIdleBeforeSleep = 8192;

// Transition width of the last decimation stage, relative to twice the host
// rate.
constexpr float kLastStageTransition = 0.01f;

int log2Of (int factor)
{
    int n = 0;
    while ((1 << n) < factor)
        ++n;
    return n;
}
// JUCE's half-band IIR stages, as its maximum-quality preset builds them,
// except that the last stage into the host rate has a narrower transition
// band: the preset's starts rolling off at 0.44 of the host rate, and a bright
// high note has partials up there whose loss lowers its level by more than
// half a decibel. The decimator's own fractional delay makes the latency whole.
std::unique_ptr<juce::dsp::Oversampling<float>> makeDecimator (int numStages)
{
    using Decimator = juce::dsp::Oversampling<float>;
    auto d = std::make_unique<Decimator> (1);
    d->clearOversamplingStages();
    d->setUsingIntegerLatency (true);

    for (int n = 0; n < numStages; ++n)
    {
        const float twUp = n == 0 ? 0.05f : 0.10f;
        const float twDown = n == 0 ? kLastStageTransition : 0.12f;
        d->addOversamplingStage (Decimator::filterHalfBandPolyphaseIIR, twUp,
                                 -90.0f + 10.0f * (float) n, twDown, -75.0f + 10.0f * (float) n);
    }

    return d;
}
} // namespace

int VoiceRateGroups::factorForFrequency (double frequencyHz) noexcept
{
    // Up to F#5 the 4x rate holds the sidebands that matter; an octave higher
    // the rate doubles, and again above F#6.
    if (frequencyHz < 740.0)
        return kFactors[0];
    if (frequencyHz < 1480.0)
        return kFactors[1];
    return kFactors[2];
}

VoiceRateGroups::VoiceRateGroups()
{
    for (size_t i = 0; i < groups.size(); ++i)
    {
        auto& g = groups[i];
        g.factor = kFactors[i];
        g.decimator = makeDecimator (log2Of (g.factor));
        g.latency = (int) std::lround (g.decimator->getLatencyInSamples());
    }

    latency = 0;
    for (const auto& g : groups)
        latency = std::max (latency, g.latency);
}

VoiceRateGroups::~VoiceRateGroups() = default;

void VoiceRateGroups::prepare (int maxBlockSize)
{
    blockSize = std::max (1, maxBlockSize);
    silence.assign ((size_t) blockSize, 0.0f);

    for (auto& g : groups)
    {
        g.decimator->initProcessing ((size_t) blockSize);
        g.high.assign ((size_t) (blockSize * g.factor), 0.0f);
        g.low.assign ((size_t) blockSize, 0.0f);
        g.delay.assign ((size_t) (latency - g.latency), 0.0f);
    }

    reset();
}

void VoiceRateGroups::reset() noexcept
{
    for (auto& g : groups)
    {
        g.decimator->reset();
        std::fill (g.delay.begin(), g.delay.end(), 0.0f);
        g.delayPos = 0;
        g.awake = false;
        g.idleSamples = 0;
    }
}

void VoiceRateGroups::addDelayed (Group& g, float* out, int numSamples) noexcept
{
    const float* in = g.low.data();

    if (g.delay.empty())
    {
        juce::FloatVectorOperations::add (out, in, numSamples);
        return;
    }

    const size_t length = g.delay.size();

    for (int i = 0; i < numSamples; ++i)
    {
        out[i] += g.delay[g.delayPos];
        g.delay[g.delayPos] = in[i];
        g.delayPos = g.delayPos + 1 == length ? 0 : g.delayPos + 1;
    }
}

void VoiceRateGroups::render (VelmoraSynthesiser& synth, const juce::MidiBuffer& midi, float* out,
                              int numSamples) noexcept
{
    std::array<VelmoraSynthesiser::RateTarget, kNumGroups> targets {};

    for (int pos = 0; pos < numSamples; pos += blockSize)
    {
        const int len = std::min (blockSize, numSamples - pos);

        for (size_t i = 0; i < groups.size(); ++i)
        {
            auto& g = groups[i];
            std::fill (g.high.begin(), g.high.begin() + len * g.factor, 0.0f);
            targets[i] = { g.high.data(), g.factor, false };
        }

        synth.renderRateGroups (targets.data(), kNumGroups, midi, pos, len);

        std::fill (out + pos, out + pos + len, 0.0f);

        for (size_t i = 0; i < groups.size(); ++i)
        {
            auto& g = groups[i];

            if (targets[i].sounded)
            {
                g.awake = true;
                g.idleSamples = 0;
            }
            else if (g.awake)
            {
                g.idleSamples += len;

                // Silent long enough: the filter tails are gone, so the
                // decimator and the delay stop until a voice sounds here again.
                if (g.idleSamples > kIdleBeforeSleep + latency)
                {
                    g.decimator->reset();
                    std::fill (g.delay.begin(), g.delay.end(), 0.0f);
                    g.delayPos = 0;
                    g.awake = false;
                }
            }

            if (!g.awake)
                continue;

            // The decimator works on the block its up-sampling stage returns:
            // up-sampling silence yields that block, which then takes the
            // group's samples.
            const float* silent = silence.data();
            const juce::dsp::AudioBlock<const float> in (&silent, 1, (size_t) len);
            auto high = g.decimator->processSamplesUp (in);
            juce::FloatVectorOperations::copy (high.getChannelPointer (0), g.high.data(),
                                               len * g.factor);

            float* low = g.low.data();
            juce::dsp::AudioBlock<float> lowBlock (&low, 1, (size_t) len);
            g.decimator->processSamplesDown (lowBlock);
            addDelayed (g, out + pos, len);
        }
    }
}
