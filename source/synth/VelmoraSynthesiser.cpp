#include "synth/VelmoraSynthesiser.h"

#include "synth/FmVoice.h"

#include <algorithm>
#include <typeinfo>

juce::SynthesiserVoice* VelmoraSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                                              int, int midiNoteNumber) const
{
    // Same policy as the framework's: reuse the oldest notes first, and protect
    // the lowest and highest held notes unless they are already released.
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    std::array<juce::SynthesiserVoice*, kMaxVoices> usable {};
    int numUsable = 0;

    struct StartedBefore
    {
        bool operator() (const juce::SynthesiserVoice* a,
                         const juce::SynthesiserVoice* b) const noexcept
        {
            return a->wasStartedBefore (*b);
        }
    };

    for (auto* voice : voices)
    {
        if (numUsable == kMaxVoices || !voice->canPlaySound (soundToPlay))
            continue;

        usable[(size_t) numUsable++] = voice;

        // Sorted after every addition, as the framework does, so that voices
        // started at the same moment come out in the same order.
        std::sort (usable.begin(), usable.begin() + numUsable, StartedBefore());

        if (!voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();

            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    if (top == low)
        top = nullptr;

    const auto first = usable.begin();
    const auto last = usable.begin() + numUsable;

    for (auto it = first; it != last; ++it)
        if ((*it)->getCurrentlyPlayingNote() == midiNoteNumber)
            return *it;

    for (auto it = first; it != last; ++it)
        if (*it != low && *it != top && (*it)->isPlayingButReleased())
            return *it;

    for (auto it = first; it != last; ++it)
        if (*it != low && *it != top && !(*it)->isKeyDown())
            return *it;

    for (auto it = first; it != last; ++it)
        if (*it != low && *it != top)
            return *it;

    if (top != nullptr)
        return top;

    return low;
}

void VelmoraSynthesiser::allNotesOff (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        if (midiChannel <= 0 || voice->isPlayingChannel (midiChannel))
        {
            voice->setKeyDown (false);
            voice->setSostenutoPedalDown (false);
        }

        voice->setSustainPedalDown (false);
    }

    juce::Synthesiser::allNotesOff (midiChannel, allowTailOff);
}

void VelmoraSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    if (tuningTable != nullptr && juce::isPositiveAndBelow (midiNoteNumber, tuning::kNumKeys))
        if (const auto* table = tuningTable->load (std::memory_order_seq_cst))
            if (!table->mapped[(size_t) midiNoteNumber])
                return;

    juce::Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);
}

bool VelmoraSynthesiser::renderSlots (juce::AudioBuffer<float>& output, int startSample,
                                      int numSamples, int factor)
{
    // Runs of consecutive FmVoices render together; anything else (and slots beyond the
    // array) on its own, so the slots still add their samples in order.
    std::array<FmVoice*, kRenderedTogether> slots {};
    int count = 0;
    bool sounded = false;

    const auto flush = [&]
    {
        sounded |=
            FmVoice::renderTogether (slots.data(), count, output, startSample, numSamples, factor);
        count = 0;
    };

    for (auto* v : voices)
    {
        // Our voices are exactly FmVoices; comparing the type is cheaper than a dynamic_cast,
        // which showed in the cost of silent blocks.
        if (typeid (*v) == typeid (FmVoice))
        {
            slots[(size_t) count++] = static_cast<FmVoice*> (v);

            if (count == kRenderedTogether)
                flush();

            continue;
        }

        flush();

        if (factor == 0)
            v->renderNextBlock (output, startSample, numSamples);
    }

    flush();
    return sounded;
}

void VelmoraSynthesiser::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample,
                                       int numSamples)
{
    renderSlots (outputAudio, startSample, numSamples, 0);
}

void VelmoraSynthesiser::renderRateGroups (RateTarget* targets, int numTargets,
                                           const juce::MidiBuffer& midi, int firstHostSample,
                                           int numHostSamples)
{
    const juce::ScopedLock sl (lock);
    int done = 0;

    const auto renderStretch = [&] (int from, int to)
    {
        for (int t = 0; t < numTargets; ++t)
        {
            auto& target = targets[t];
            const int f = target.factor;
            juce::AudioBuffer<float> buffer (&target.samples, 1, numHostSamples * f);
            target.sounded |= renderSlots (buffer, from * f, (to - from) * f, f);
        }
    };

    for (const auto metadata : midi)
    {
        const int pos = metadata.samplePosition;

        // Events before the block belong to an earlier part; the first part also
        // takes any at negative positions.
        if (pos < firstHostSample && firstHostSample > 0)
            continue;

        if (pos >= firstHostSample + numHostSamples)
            break;

        const int at = juce::jlimit (0, numHostSamples, pos - firstHostSample);

        if (at > done)
        {
            renderStretch (done, at);
            done = at;
        }

        handleMidiEvent (metadata.getMessage());
    }

    if (done < numHostSamples)
        renderStretch (done, numHostSamples);
}
