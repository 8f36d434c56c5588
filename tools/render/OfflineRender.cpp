/*
 * Runs the synth faster than real time, block by block, and hands the finished samples to a sink.
 * prepareProcessor() has to succeed first, because renderOffline() reads the latency and processes
 * without preparing anything itself. Each pass of the loop feeds one block its events, processes
 * it, trims latency from the front and a finished tail from the end, and passes on the rest.
 * renderToBuffer() is the same render with a sink that collects everything in memory.
 */
#include "OfflineRender.h"

#include "MidiFileInput.h"

#include "Interrupt.h"

#include <cmath>
#include <vector>

namespace render
{
// The bus layout is set before prepareToPlay, so that the processor prepares for the channel count
// it will run with. On false the layout was refused and the processor has not been prepared.
bool prepareProcessor (FmSynthAudioProcessor& processor, const RenderSettings& settings)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (settings.numChannels));

    if (!processor.setBusesLayout (layout))
        return false;

    processor.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);
    return true;
}

juce::int64 renderOffline (FmSynthAudioProcessor& processor, const juce::MidiBuffer& midi,
                           juce::int64 lastEventSample, const RenderSettings& settings,
                           const BlockSink& sink, const ProgressCallback& progress)
{
    const double rate = settings.sampleRate;

    // The tail is counted from the later of the caller's position and the last event in the
    // buffer, so a caller's value that is too small cannot cut events off.
    if (!midi.isEmpty())
        lastEventSample = std::max (lastEventSample, (juce::int64) midi.getLastEventTime());

    // The processor's output lags its input by its latency (High quality's decimators): the
    // first `latency` samples are dropped and the render runs that much longer, so that the
    // file lines up with a render without latency to the sample.
    const auto latency = (juce::int64) std::max (0, processor.getLatencySamples());

    const bool untilQuiet = settings.tailSeconds < 0.0;
    // In the until-quiet mode this is only the upper bound, for sounds that never fade.
    const auto tailSamples = (juce::int64) std::llround (
        (untilQuiet ? settings.maxQuietTailSeconds : settings.tailSeconds) * rate);
    const juce::int64 limit = lastEventSample + tailSamples + latency;

    // decibelsToGain returns 0 at or below its floor, -100 dB by default, and no magnitude is less
    // than 0; the floor of -1000 keeps low thresholds usable.
    const float quietLevel = (float) juce::Decibels::decibelsToGain (kQuietDb, -1000.0);
    const auto quietNeeded =
        std::max ((juce::int64) 1, (juce::int64) std::llround (kQuietSeconds * rate));
    juce::int64 quietRun = 0;

    const int channels = settings.numChannels;
    juce::AudioBuffer<float> block (channels, settings.blockSize);
    juce::AudioBuffer<float> shifted (channels, settings.blockSize);
    juce::MidiBuffer blockMidi;
    auto nextEvent = midi.begin();

    juce::int64 pos = 0;
    juce::int64 written = 0;

    // An interrupt is noticed between blocks; what was written up to then stays counted in the
    // return value.
    while (pos < limit && !interruptRequested())
    {
        const int n = (int) std::min ((juce::int64) settings.blockSize, limit - pos);
        block.setSize (channels, n, false, false, true);

        blockMidi.clear();

        // The events come in time order, so each is appended after the last:
        // MidiBuffer::addEvent would search the block's events from the start
        // for every one (quadratic when thousands fall into one block).
        for (; nextEvent != midi.end() && (*nextEvent).samplePosition < pos + n; ++nextEvent)
        {
            // Positions become relative to the block: with pos at 1024, an event at 1100 lands on
            // 76. The iterator carries over to the next block, so each event is sent once.
            const auto event = *nextEvent;
            appendInOrder (blockMidi, event.data, event.numBytes,
                           (int) (event.samplePosition - pos));
        }

        processor.processBlock (block, blockMidi);

        // Sample i of the block is sample pos + i - latency of the file.
        const int dropped = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, latency - pos);
        // Becomes smaller than n only in the block where the render finishes, so pos stays in step
        // with the processor until then.
        int keep = n;
        bool finished = false;

        if (untilQuiet)
        {
            // Only the samples from the last event on count towards the quiet run.
            const int first = (int) juce::jlimit ((juce::int64) dropped, (juce::int64) n,
                                                  lastEventSample + latency - pos);

            for (int i = first; i < n && !finished; ++i)
            {
                bool quiet = true;

                for (int ch = 0; ch < channels && quiet; ++ch)
                    quiet = std::abs (block.getSample (ch, i)) < quietLevel;

                // The run carries over from block to block, and one loud sample in any channel
                // starts it again.
                quietRun = quiet ? quietRun + 1 : 0;

                if (quietRun >= quietNeeded)
                {
                    // The quiet run itself is kept in the output. As the scan starts no earlier
                    // than dropped, keep is above dropped here.
                    keep = i + 1;
                    finished = true;
                }
            }
        }

        // With a latency of 700 and blocks of 512, the first block is dropped whole, the second
        // loses 188 samples and passes on 324 through shifted, and later ones go out directly.
        // Both buffers are reused, so a sink must copy what it wants to keep, and only the given
        // number of samples.
        if (dropped == 0)
            sink (block, keep);
        else if (keep > dropped)
        {
            shifted.setSize (channels, keep - dropped, false, false, true);

            for (int ch = 0; ch < channels; ++ch)
                shifted.copyFrom (ch, 0, block, ch, dropped, keep - dropped);

            sink (shifted, keep - dropped);
        }

        written += keep - dropped;
        pos += keep;

        if (progress)
            progress (finished ? 1.0 : (double) pos / (double) limit);

        if (finished)
            break;
    }

    return written;
}

juce::AudioBuffer<float> renderToBuffer (FmSynthAudioProcessor& processor,
                                         const juce::MidiBuffer& midi, juce::int64 lastEventSample,
                                         const RenderSettings& settings)
{
    // The length is not known beforehand, as a quiet tail or an interrupt can end the render
    // early, so each channel grows as blocks arrive.
    std::vector<std::vector<float>> channels ((size_t) settings.numChannels);

    renderOffline (processor, midi, lastEventSample, settings,
                   [&] (const juce::AudioBuffer<float>& block, int n)
                   {
                       for (int ch = 0; ch < settings.numChannels; ++ch)
                       {
                           const float* data = block.getReadPointer (ch);
                           channels[(size_t) ch].insert (channels[(size_t) ch].end(), data,
                                                         data + n);
                       }
                   });

    const int length = channels.empty() ? 0 : (int) channels.front().size();
    juce::AudioBuffer<float> out (settings.numChannels, length);

    for (int ch = 0; ch < settings.numChannels; ++ch)
        out.copyFrom (ch, 0, channels[(size_t) ch].data(), length);

    return out;
}
} // namespace render
