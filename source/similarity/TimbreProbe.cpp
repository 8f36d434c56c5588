/*
 * Turns a list of parameter values into the mono samples of one played note, and those samples
 * into timbre features. renderProbe builds its own processor, prepares it, applies the values and
 * then runs it block by block until the fixed length is filled; measurePreset hands the result to
 * timbre::measure. The processor sits in a ProbeProcessor, so an early return on a stop request
 * destroys it the same way as a full render does.
 */
#include "similarity/TimbreProbe.h"

#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <memory>

namespace similarity
{
namespace
{
void setPlainValue (juce::RangedAudioParameter& parameter, float value)
{
    // As a recall does: a value that is not a number is skipped.
    if (std::isnan (value))
        return;

    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

void applyValues (FmSynthAudioProcessor& processor, const presets::ParameterValues& values)
{
    auto& apvts = processor.getApvts();

    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    // An ID the parameter tree does not know gives a null pointer and is passed over. The two IDs
    // left out here keep the default set by the loop above.
    for (const auto& [id, value] : values)
        if (id != "master" && id != "bend_range")
            if (auto* parameter = apvts.getParameter (id))
                setPlainValue (*parameter, value);
}

// Destroys the processor as renderProbe describes.
struct ProbeProcessor
{
    explicit ProbeProcessor (juce::Thread* workerThread)
        : worker (workerThread)
    {
    }

    ~ProbeProcessor()
    {
        if (worker == nullptr)
            return;

        // Without the lock (the thread is being stopped) the message thread is
        // waiting for this thread and runs no timer.
        const juce::MessageManagerLock lock (worker);
        // Destroyed here, while the lock is still held: members go only after the destructor's
        // body has ended, and by then the lock would be released.
        processor.reset();
    }

    juce::Thread* worker;
    std::unique_ptr<FmSynthAudioProcessor> processor =
        std::make_unique<FmSynthAudioProcessor> (FmSynthAudioProcessor::WithoutDataFolder {});
};
} // namespace

std::vector<float> renderProbe (const presets::ParameterValues& values,
                                const std::atomic<bool>* stop, juce::Thread* worker)
{
    ProbeProcessor probe (worker);
    auto& processor = *probe.processor;
    // The preset's own sound is measured: the output limiter would turn a loud probe down
    // and bend its peaks, which says nothing about the timbre.
    processor.setLimiterEnabled (false);

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (timbre::kProbeSampleRate, kProbeBlockSize);
    processor.prepareToPlay (timbre::kProbeSampleRate, kProbeBlockSize);
    applyValues (processor, values);

    const auto length = (int) std::lround (timbre::kProbeSeconds * timbre::kProbeSampleRate);
    const auto noteOff = (int) std::lround (timbre::kProbeHoldSeconds * timbre::kProbeSampleRate);
    const int channels = processor.getTotalNumOutputChannels();

    std::vector<float> out ((size_t) length, 0.0f);
    juce::AudioBuffer<float> block (channels, kProbeBlockSize);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < length; pos += kProbeBlockSize)
    {
        // Checked once per block, so a stop takes effect after at most one more block. A full
        // render has length samples even when silent, which lets callers read an empty result as
        // stopped.
        if (stop != nullptr && stop->load())
            return {};

        const int n = std::min (kProbeBlockSize, length - pos);
        block.setSize (channels, n, false, false, true);
        midi.clear();

        if (pos == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, timbre::kProbeNote,
                                                      (juce::uint8) timbre::kProbeVelocity),
                           0);

        // The half-open range puts the note-off into exactly one block. With noteOff at 1000, the
        // block at 512 sends it at offset 488.
        if (noteOff >= pos && noteOff < pos + n)
            midi.addEvent (juce::MidiMessage::noteOff (1, timbre::kProbeNote), noteOff - pos);

        processor.processBlock (block, midi);

        for (int ch = 0; ch < channels; ++ch)
        {
            const float* x = block.getReadPointer (ch);

            // Each channel adds its share of the mean: 0.4 and 0.2 on two channels add 0.2 and
            // 0.1, giving 0.3.
            for (int i = 0; i < n; ++i)
                out[(size_t) (pos + i)] += x[i] / (float) channels;
        }
    }

    return out;
}

timbre::Features measurePreset (const presets::ParameterValues& values)
{
    return timbre::measure (renderProbe (values));
}
} // namespace similarity
