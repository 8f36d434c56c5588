#include "synth/VoiceRateGroups.h"

#include "synth/VelmoraSynthesiser.h"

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
// band: the preset's lets the partials just above the host's Nyquist frequency
// fold back and starts rolling off at 0.44 of the host rate.
std::unique_ptr<juce::dsp::Oversampling<float>> makeDecimator (int numStages)
{
    using Decimator = juce::dsp::Oversampling<float>;
    auto d = std::make_unique<Decimator> (1);
    d->clearOversamplingStages();
    d->setUsingIntegerLatency (false);

    for (int n = 0; n < numStages; ++n)
    {
        const float twUp = n == 0 ? 0.05f : 0.10f;
        const float twDown = n == 0 ? kLastStageTransition : 0.12f;
        d->addOversamplingStage (Decimator::filterHalfBandPolyphaseIIR, twUp,
                                 -90.0f + 10.0f * (float) n, twDown, -75.0f + 10.0f * (float) n);
    }

    return d;
}

// The delay of the decimation path alone, in host samples, at low frequencies:
// the first moment of its impulse response (the group delay at 0 Hz). JUCE's
// own latency figure is that of up- and down-sampling together, and the voices
// only go down.
double measureDecimationDelay (juce::dsp::Oversampling<float>& d, int factor)
{
    constexpr int kLength = 8192;
    d.initProcessing ((size_t) kLength);
    d.reset();

    std::vector<float> silent ((size_t) kLength, 0.0f), out ((size_t) kLength, 0.0f);
    const float* in = silent.data();
    auto high = d.processSamplesUp (juce::dsp::AudioBlock<const float> (&in, 1, (size_t) kLength));
    high.clear();
    high.getChannelPointer (0)[0] = (float) factor; // unit gain at 0 Hz
    float* o = out.data();
    juce::dsp::AudioBlock<float> outBlock (&o, 1, (size_t) kLength);
    d.processSamplesDown (outBlock);
    d.reset();

    double sum = 0.0, moment = 0.0;
    for (int i = 0; i < kLength; ++i)
    {
        sum += out[(size_t) i];
        moment += (double) i * out[(size_t) i];
    }

    return moment / sum;
}

// The decimation delays of the groups depend on nothing but the filter design, so they are
// measured once per process, on decimators of their own: an instance's decimators then size
// their buffers for the block it is prepared for, never for the measurement's long impulse.
const std::array<double, VoiceRateGroups::kNumGroups>& decimationDelays()
{
    static const auto delays = []
    {
        std::array<double, VoiceRateGroups::kNumGroups> measured {};

        for (size_t i = 0; i < measured.size(); ++i)
        {
            const int factor = VoiceRateGroups::kFactors[i];
            const auto decimator = makeDecimator (log2Of (factor));
            measured[i] = measureDecimationDelay (*decimator, factor);
        }

        return measured;
    }();

    return delays;
}
} // namespace

int VoiceRateGroups::factorForFrequency (double frequencyHz) noexcept
{
    // Up to F#5 the 4x rate holds the sidebands that matter; from G5 the rate
    // doubles, and again from G6. The bounds lie between two keys, so a note of
    // standard tuning never sits on one.
    if (frequencyHz < 760.0)
        return kFactors[0];
    if (frequencyHz < 1520.0)
        return kFactors[1];
    return kFactors[2];
}

VoiceRateGroups::VoiceRateGroups()
{
    std::array<double, kNumGroups> delays {};
    double longest = 0.0;

    for (size_t i = 0; i < groups.size(); ++i)
    {
        auto& g = groups[i];
        g.factor = kFactors[i];
        g.decimator = makeDecimator (log2Of (g.factor));
        // A voice's sample n is its state after n + 1 steps, so it runs one
        // step of its own rate ahead of time: at the host rate (Standard) one
        // host sample, here 1 / factor of one. Against Standard the group lags
        // by the difference on top of its decimator's delay.
        delays[i] = decimationDelays()[i] + 1.0 - 1.0 / g.factor;
        longest = std::max (longest, delays[i]);
    }

    // Every group is delayed to the same whole number of host samples behind
    // Standard, by a delay at its own rate in front of its decimator (so to
    // within an eighth of a host sample).
    latency = (int) std::ceil (longest);

    for (size_t i = 0; i < groups.size(); ++i)
        groups[i].alignSamples =
            (int) std::lround (((double) latency - delays[i]) * groups[i].factor);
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
        g.delay.assign ((size_t) g.alignSamples, 0.0f);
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

void VoiceRateGroups::delayHigh (Group& g, int numSamples) noexcept
{
    if (g.delay.empty())
        return;

    const size_t length = g.delay.size();
    float* x = g.high.data();

    for (int i = 0; i < numSamples; ++i)
    {
        const float delayed = g.delay[g.delayPos];
        g.delay[g.delayPos] = x[i];
        x[i] = delayed;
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
                if (g.idleSamples > kIdleBeforeSleep + 2 * latency)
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
            delayHigh (g, len * g.factor);

            const float* silent = silence.data();
            const juce::dsp::AudioBlock<const float> in (&silent, 1, (size_t) len);
            auto high = g.decimator->processSamplesUp (in);
            juce::FloatVectorOperations::copy (high.getChannelPointer (0), g.high.data(),
                                               len * g.factor);

            float* low = g.low.data();
            juce::dsp::AudioBlock<float> lowBlock (&low, 1, (size_t) len);
            g.decimator->processSamplesDown (lowBlock);
            juce::FloatVectorOperations::add (out + pos, g.low.data(), len);
        }
    }
}
