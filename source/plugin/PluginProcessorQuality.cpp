// The processor's quality setting: the oversampled voice rendering of "High",
// its latency and its place in the saved state.
#include "plugin/PluginProcessor.h"
#include "synth/FmVoice.h"

void FmSynthAudioProcessor::setQuality (Quality q)
{
    requestedQuality.store (q == Quality::high ? 1 : 0);

    // Telling the host takes the processor's listener lock and calls into the
    // host, which only the message thread may do; the audio thread merely
    // takes the new quality over at its next block. Without a message thread
    // (an offline renderer) the caller's thread is the only one there is.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        announceLatency();
    else
        latencyAnnouncer.triggerAsyncUpdate();
}

void FmSynthAudioProcessor::announceLatency()
{
    setLatencySamples (requestedQuality.load() == 1 ? highQualityLatency() : 0);
}

FmSynthAudioProcessor::Quality FmSynthAudioProcessor::getQuality() const
{
    return requestedQuality.load() == 1 ? Quality::high : Quality::standard;
}

juce::String FmSynthAudioProcessor::qualityName (Quality q)
{
    return q == Quality::high ? "High" : "Standard";
}

void FmSynthAudioProcessor::writeQualityState (juce::ValueTree& state) const
{
    state.setProperty ("quality", qualityName (getQuality()), nullptr);
}

void FmSynthAudioProcessor::readQualityState (const juce::ValueTree& state)
{
    const auto text = state.getProperty ("quality").toString().trim();
    setQuality (text.equalsIgnoreCase (qualityName (Quality::high)) ? Quality::high
                                                                    : Quality::standard);
}

int FmSynthAudioProcessor::highQualityLatency() const
{
    return rateGroups->getLatencySamples();
}

void FmSynthAudioProcessor::prepareQuality (double sampleRate, int samplesPerBlock)
{
    rateGroups->prepare (samplesPerBlock);

    // The synthesiser runs at the host rate in both modes; in High each voice
    // multiplies it by the factor it chooses at its note start.
    synth.setCurrentPlaybackSampleRate (sampleRate);

    // The latency the host knows was set with the request (setQuality).
    if (requestedQuality.load() != activeQuality)
        applyQualityChange();
}

void FmSynthAudioProcessor::applyQualityChange()
{
    activeQuality = requestedQuality.load();

    // Notes sounding now were started at the other rate; they stop here rather
    // than play on at the wrong pitch.
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* v = dynamic_cast<FmVoice*> (synth.getVoice (i)))
        {
            v->silence();
            v->setMultiRate (activeQuality == 1);
        }

    rateGroups->reset();
}

void FmSynthAudioProcessor::renderVoices (juce::AudioBuffer<float>& buffer,
                                          const juce::MidiBuffer& midi)
{
    if (requestedQuality.load() != activeQuality)
        applyQualityChange();

    const int n = buffer.getNumSamples();

    if (activeQuality == 0)
    {
        synth.renderNextBlock (buffer, midi, 0, n);
        return;
    }

    // The voices are mono (FmVoice adds the same samples to every channel), so
    // they are rendered and decimated once, into channel 0, and copied.
    rateGroups->render (synth, midi, buffer.getWritePointer (0), n);

    for (int ch = 1; ch < buffer.getNumChannels(); ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, n);
}
