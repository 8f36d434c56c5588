/*
 * Turns notes, note-offs and channel pressure into voice starts, and renders the voices in batches
 * around the MIDI events. A note-on enters the list of held keys, picks its glide and legato
 * settings and goes through startOn, which finds or reuses a voice; a note-off consults the same
 * list to return to an older key in Mono and Legato. The held keys, the last note and the mono
 * voice are shared state, changed under the framework's lock. That lock is re-entrant, so these
 * methods can call the framework's versions, or be called by them, while holding it.
 */
#include "synth/VelmoraSynthesiser.h"

#include "engine/ParameterTable.h"
#include "synth/FmVoice.h"
#include "synth/ParameterPointers.h"

#include <algorithm>
#include <typeinfo>

// Gathers the usable voices oldest first, then tries ever less welcome choices: the same note, a
// released voice, one held only by a pedal, any unprotected one, the top note and finally the
// lowest. With 48, 60 and 72 held on three voices and 64 arriving, 48 and 72 are protected and 60
// is taken. The result is nullptr when no voice can play the sound.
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
        // Voices past the first kMaxVoices usable ones are left out, which keeps the index inside
        // the fixed array.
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

    // A single held note is both lowest and highest. It is then kept as low only, so the last
    // return still finds it.
    if (top == low)
        top = nullptr;

    const auto first = usable.begin();
    const auto last = usable.begin() + numUsable;

    // A voice already on this pitch wins even if it is low or top, so a repeated note does not
    // take a second voice.
    for (auto it = first; it != last; ++it)
        if ((*it)->getCurrentlyPlayingNote() == midiNoteNumber)
            return *it;

    for (auto it = first; it != last; ++it)
        if (*it != low && *it != top && (*it)->isPlayingButReleased())
            return *it;

    // Reaches voices whose key is up but which a pedal still holds; the pass before skipped them
    // because they do not count as released.
    for (auto it = first; it != last; ++it)
        if (*it != low && *it != top && !(*it)->isKeyDown())
            return *it;

    for (auto it = first; it != last; ++it)
        if (*it != low && *it != top)
            return *it;

    // Only protected notes are left here. The highest goes first, so the bass note survives
    // longest.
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

    // remove_if keeps the remaining keys in their order, so the last entry is still the newest one
    // held. Entries from numHeld on are stale and must not be read.
    if (midiChannel <= 0)
        numHeld = 0;
    else
        numHeld =
            (int) (std::remove_if (held.begin(), held.begin() + numHeld,
                                   [&] (const HeldKey& k) { return k.channel == midiChannel; }) -
                   held.begin());
}

void VelmoraSynthesiser::setParameters (const ParameterPointers* parameters)
{
    // The lock keeps a note from being handled with some pointers new and others old. The pointers
    // are kept, not the values, so a changed setting applies from the next note event.
    const juce::ScopedLock sl (lock);
    voiceModeValue = parameters != nullptr ? parameters->get ("voice_mode") : nullptr;
    glideTimeValue = parameters != nullptr ? parameters->get ("glide_time") : nullptr;
    glideModeValue = parameters != nullptr ? parameters->get ("glide_mode") : nullptr;
}

int VelmoraSynthesiser::voiceMode() const
{
    if (voiceModeValue == nullptr)
        return params::kPoly;

    return juce::jlimit ((int) params::kPoly, (int) params::kLegato,
                         (int) voiceModeValue->load (std::memory_order_relaxed));
}

bool VelmoraSynthesiser::glideWanted (bool keyWasHeld) const
{
    // Written as a negated comparison so that a NaN time also means no glide.
    if (glideTimeValue == nullptr || !(glideTimeValue->load (std::memory_order_relaxed) > 0.0f))
        return false;

    const int mode = glideModeValue != nullptr
                         ? (int) glideModeValue->load (std::memory_order_relaxed)
                         : (int) params::kGlideOnlyLegato;
    return mode == params::kGlideAlways || keyWasHeld;
}

// Matches FmVoice exactly, not classes derived from it; nullptr and other voices give nullptr, and
// startOn then passes them no start settings.
FmVoice* VelmoraSynthesiser::asFmVoice (juce::SynthesiserVoice* voice)
{
    return voice != nullptr && typeid (*voice) == typeid (FmVoice) ? static_cast<FmVoice*> (voice)
                                                                   : nullptr;
}

void VelmoraSynthesiser::pressKey (int midiChannel, int midiNoteNumber, float velocity)
{
    // Removing the key first means a repeated press moves it to the end instead of listing it
    // twice, so one release is enough to clear it.
    releaseKey (midiChannel, midiNoteNumber);

    // A full list forgets its oldest key.
    if (numHeld == kMaxHeldKeys)
    {
        std::move (held.begin() + 1, held.end(), held.begin());
        --numHeld;
    }

    held[(size_t) numHeld++] = { midiChannel, midiNoteNumber, velocity };
}

void VelmoraSynthesiser::releaseKey (int midiChannel, int midiNoteNumber)
{
    const auto last = held.begin() + numHeld;
    const auto kept = std::remove_if (
        held.begin(), last,
        [&] (const HeldKey& k) { return k.channel == midiChannel && k.note == midiNoteNumber; });
    numHeld = (int) (kept - held.begin());
}

// Uses the first sound that accepts the note and channel, and returns nullptr if there is none. A
// given voice is reused as it is, without the search or the stopping of ringing notes.
juce::SynthesiserVoice* VelmoraSynthesiser::startOn (juce::SynthesiserVoice* voice, int midiChannel,
                                                     int midiNoteNumber, float velocity,
                                                     const FmVoice::NoteStart& start)
{
    for (auto* sound : sounds)
    {
        if (!sound->appliesToNote (midiNoteNumber) || !sound->appliesToChannel (midiChannel))
            continue;

        if (voice == nullptr)
        {
            // As the framework does: a note still ringing (held by a pedal) stops first.
            for (auto* v : voices)
                if (v->getCurrentlyPlayingNote() == midiNoteNumber &&
                    v->isPlayingChannel (midiChannel))
                    stopVoice (v, 1.0f, true);

            voice = findFreeVoice (sound, midiChannel, midiNoteNumber, isNoteStealingEnabled());
        }

        if (auto* fmVoice = asFmVoice (voice))
        {
            // Must come before startVoice, which starts the note at once and has no argument for
            // these settings.
            fmVoice->setNextStart (start);
            fmVoice->channelPressureChanged (
                channelPressure[(size_t) juce::jlimit (0, 16, midiChannel)]);
        }

        startVoice (voice, sound, midiChannel, midiNoteNumber, velocity);
        return voice;
    }

    return nullptr;
}

// Notes outside the table's key range, and every note while standard tuning is in use, count as
// playable.
bool VelmoraSynthesiser::isPlayable (int midiNoteNumber) const
{
    if (tuningTable != nullptr && juce::isPositiveAndBelow (midiNoteNumber, tuning::kNumKeys))
        if (const auto* table = tuningTable->load (std::memory_order_seq_cst))
            return table->mapped[(size_t) midiNoteNumber];

    return true;
}

void VelmoraSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // Checked before the key is recorded, so an unmapped key never counts as held for glide,
    // legato or the return on release.
    if (!isPlayable (midiNoteNumber))
        return;

    const juce::ScopedLock sl (lock);
    // Has to be read before pressKey, after which the list holds at least this key.
    const bool keyWasHeld = numHeld > 0;
    pressKey (midiChannel, midiNoteNumber, velocity);

    FmVoice::NoteStart start;
    const bool glide = glideWanted (keyWasHeld);

    if (voiceMode() == params::kPoly)
    {
        if (glide && lastNote >= 0)
            start.glideFromNote = lastNote;

        startOn (nullptr, midiChannel, midiNoteNumber, velocity, start);
        lastNote = midiNoteNumber;
        return;
    }

    // One voice for every note: the one the last note played on, while it is ours.
    const bool ours = monoVoice != nullptr && voices.contains (monoVoice) &&
                      monoVoice->getCurrentlyPlayingSound() != nullptr;
    // Legato needs a sounding voice to carry on with; if it has died away the note starts
    // normally, even with other keys held.
    start.legato = ours && keyWasHeld && voiceMode() == params::kLegato;

    if (glide)
    {
        start.glideFromCurrent = ours;
        start.glideFromNote = ours ? -1 : lastNote;
    }

    monoVoice = startOn (ours ? monoVoice : nullptr, midiChannel, midiNoteNumber, velocity, start);
    lastNote = midiNoteNumber;
}

void VelmoraSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity,
                                  bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    // Released first, so that the list's last entry is the newest of the keys that remain.
    releaseKey (midiChannel, midiNoteNumber);

    // Only the release of the key the mono voice is playing leads back to another; releasing any
    // other key just takes it off the list.
    const bool sounding = voiceMode() != params::kPoly && monoVoice != nullptr &&
                          voices.contains (monoVoice) && monoVoice->isKeyDown() &&
                          monoVoice->getCurrentlyPlayingNote() == midiNoteNumber &&
                          monoVoice->isPlayingChannel (midiChannel);

    // Back to the latest key still held that the tuning plays (one loaded while the keys were
    // held may leave some unmapped), as if it were played again: Legato moves the sounding
    // note there, Mono restarts it; a glide applies as to any note played while another is
    // held.
    int backTo = sounding ? numHeld - 1 : -1;

    // With 60, 64 and 67 held and 67 released, the search starts at index 1 and finds 64; if 64 is
    // unmapped it goes on to 60. An index of -1 means there is nothing to return to.
    while (backTo >= 0 && !isPlayable (held[(size_t) backTo].note))
        --backTo;

    if (backTo >= 0)
    {
        const HeldKey back = held[(size_t) backTo];
        FmVoice::NoteStart start;
        start.legato = voiceMode() == params::kLegato;
        start.glideFromCurrent = glideWanted (true);
        startOn (monoVoice, back.channel, back.note, back.velocity, start);
        lastNote = back.note;
        return;
    }

    juce::Synthesiser::noteOff (midiChannel, midiNoteNumber, velocity, allowTailOff);
}

void VelmoraSynthesiser::handleChannelPressure (int midiChannel, int channelPressureValue)
{
    const juce::ScopedLock sl (lock);

    // Index 0 is written only by a message for all channels; a channel above 16 is not remembered.
    if (midiChannel <= 0)
        channelPressure.fill (channelPressureValue);
    else if (midiChannel <= 16)
        channelPressure[(size_t) midiChannel] = channelPressureValue;

    juce::Synthesiser::handleChannelPressure (midiChannel, channelPressureValue);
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

        // Empties the batch before another kind of voice renders, or that voice's samples would be
        // added ahead of earlier slots.
        flush();

        // Such voices render only at factor 0. They take no part in the rate groups and do not set
        // the returned flag.
        if (factor == 0)
            v->renderNextBlock (output, startSample, numSamples);
    }

    // Renders the last, partly filled batch: 70 FmVoices in a row go as 64 and then 6.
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
            // The buffer refers to the target's own memory, so voices add straight into it; the
            // caller has to clear it beforehand.
            juce::AudioBuffer<float> buffer (&target.samples, 1, numHostSamples * f);
            // At factor 4 the stretch from 100 to 256 starts at sample 400 and is 624 long. The
            // flag gathers over all stretches, so one early note is enough to set it.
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

        // Events at the same position cause no empty stretch. In a part of 256 samples with events
        // at 100, 100 and 180, the stretches are 0 to 100, 100 to 180 and 180 to 256.
        if (at > done)
        {
            renderStretch (done, at);
            done = at;
        }

        // Handled only once every target is rendered up to this point, so that all rates hear the
        // change at the same host sample.
        handleMidiEvent (metadata.getMessage());
    }

    if (done < numHostSamples)
        renderStretch (done, numHostSamples);
}
