// The processor's quality setting: the oversampled voice rendering of "High",
// its latency and its place in the saved state.
#include "processor/FmVoice.h"
#include "processor/PluginProcessor.h"

void FmSynthAudioProcessor::setQuality (Quality q)
{
    requestedQuality.store (q == Quality::high ? 1 : 0);
    setLatencySamples (q == Quality::high ? highQualityLatency() : 0);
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
    return (int) std::lround (oversampling->getLatencyInSamples());
}

void FmSynthAudioProcessor::prepareQuality (double sampleRate, int samplesPerBlock)
{
    oversamplingBlock = juce::jmax (1, samplesPerBlock);
    oversampling->initProcessing ((size_t) oversamplingBlock);
    silentInput.setSize (1, oversamplingBlock);
    silentInput.clear();

    activeQuality = requestedQuality.load();
    synth.setCurrentPlaybackSampleRate (activeQuality == 1 ? sampleRate * kHighQualityFactor
                                                           : sampleRate);
    setLatencySamples (activeQuality == 1 ? highQualityLatency() : 0);
}

void FmSynthAudioProcessor::applyQualityChange()
{
    activeQuality = requestedQuality.load();

    // Notes sounding now were started at the other rate; they stop here rather
    // than play on at the wrong pitch.
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* v = dynamic_cast<FmVoice*> (synth.getVoice (i)))
            v->silence();

    oversampling->reset();
    synth.setCurrentPlaybackSampleRate (activeQuality == 1 ? currentSampleRate * kHighQualityFactor
                                                           : currentSampleRate);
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

    const int numChannels = buffer.getNumChannels();

    // The voices are mono (FmVoice adds the same samples to every channel), so
    // they are rendered and decimated once, into channel 0, and copied.
    for (int pos = 0; pos < n; pos += oversamplingBlock)
    {
        const int len = juce::jmin (oversamplingBlock, n - pos);

        // The oversampler's own buffer at the high rate receives the voices:
        // "upsampling" silence yields a cleared block of the right length.
        const float* silent = silentInput.getReadPointer (0);
        const juce::dsp::AudioBlock<const float> in (&silent, 1, (size_t) len);
        auto high = oversampling->processSamplesUp (in);
        high.clear();

        float* highData = high.getChannelPointer (0);
        juce::AudioBuffer<float> highBuffer (&highData, 1, (int) high.getNumSamples());
        synth.renderScaledBlock (highBuffer, midi, pos, len, kHighQualityFactor);

        float* out = buffer.getWritePointer (0, pos);
        juce::dsp::AudioBlock<float> outBlock (&out, 1, (size_t) len);
        oversampling->processSamplesDown (outBlock);

        for (int ch = 1; ch < numChannels; ++ch)
            buffer.copyFrom (ch, pos, buffer, 0, pos, len);
    }
}
