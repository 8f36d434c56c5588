#include "synth/FmVoice.h"

#include "engine/FastMath.h"
#include "engine/PlayerTouch.h"
#include "macros/Macros.h"
#include "synth/VoiceRateGroups.h"

#include <cmath>

namespace
{
std::atomic<float>* rawValue (const ParameterPointers& parameters, const juce::String& id)
{
    return parameters.get (id.toRawUTF8());
}

// "op" + (operator index + 1) + "_" + suffix, e.g. "op1_wave".
juce::String opParamId (int operatorIndex, const char* suffix)
{
    return "op" + juce::String (operatorIndex + 1) + "_" + suffix;
}

float read (const std::atomic<float>* p)
{
    return p->load (std::memory_order_relaxed);
}
} // namespace

FmVoice::FmVoice (const ParameterPointers& parameters, const std::atomic<float>& bend,
                  const std::atomic<float>& modWheel,
                  const std::atomic<const tuning::Table*>& tuningTableToUse)
    : pitchBendAmount (bend)
    , modWheelAmount (modWheel)
    , tuningTable (tuningTableToUse)
{
    algorithm = rawValue (parameters, "algorithm");

    for (int k = 0; k < 4; ++k)
    {
        auto& o = ops[(size_t) k];
        o.wave = rawValue (parameters, opParamId (k, "wave"));
        o.coarse = rawValue (parameters, opParamId (k, "coarse"));
        o.fine = rawValue (parameters, opParamId (k, "fine"));
        o.level = rawValue (parameters, opParamId (k, "level"));
        o.attack = rawValue (parameters, opParamId (k, "attack"));
        o.decay = rawValue (parameters, opParamId (k, "decay"));
        o.sustain = rawValue (parameters, opParamId (k, "sustain"));
        o.release = rawValue (parameters, opParamId (k, "release"));
    }

    pitchAttack = rawValue (parameters, "pitch_attack");
    pitchDecay = rawValue (parameters, "pitch_decay");
    pitchSustain = rawValue (parameters, "pitch_sustain");
    pitchRelease = rawValue (parameters, "pitch_release");
    pitchDepth = rawValue (parameters, "pitch_depth");
    lfoRate = rawValue (parameters, "lfo_rate");
    lfoWave = rawValue (parameters, "lfo_wave");
    lfoPitch = rawValue (parameters, "lfo_pitch");
    lfoLevel = rawValue (parameters, "lfo_level");
    macroBrightness = rawValue (parameters, "macro_brightness");
    macroMovement = rawValue (parameters, "macro_movement");
    macroBody = rawValue (parameters, "macro_body");
    macroSpace = rawValue (parameters, "macro_space");
    bendRange = rawValue (parameters, "bend_range");

    for (int k = 0; k < 4; ++k)
        velocitySensitivity[(size_t) k] = rawValue (parameters, opParamId (k, "velocity"));

    lfoAmount = rawValue (parameters, "lfo_amount");
    pressureVibrato = rawValue (parameters, "pressure_vibrato");
    pressureBrightness = rawValue (parameters, "pressure_brightness");
    glideTime = rawValue (parameters, "glide_time");
}

FmVoice::~FmVoice() = default;

bool FmVoice::canPlaySound (juce::SynthesiserSound*)
{
    return true;
}

void FmVoice::updateParamsFromApvts()
{
    fm::VoiceParams p;
    p.algorithm = (int) read (algorithm);

    for (size_t k = 0; k < 4; ++k)
    {
        const auto& o = ops[k];
        auto& op = p.ops[k];
        op.wave = (int) read (o.wave);
        op.coarse = read (o.coarse);
        op.fine = read (o.fine);
        op.level = read (o.level);
        op.attack = read (o.attack);
        op.decay = read (o.decay);
        op.sustain = read (o.sustain);
        op.release = read (o.release);
    }

    p.pitchAttack = read (pitchAttack);
    p.pitchDecay = read (pitchDecay);
    p.pitchSustain = read (pitchSustain);
    p.pitchRelease = read (pitchRelease);
    p.pitchDepth = read (pitchDepth);
    p.lfoRate = read (lfoRate);
    p.lfoWave = (int) read (lfoWave);
    p.lfoPitch = read (lfoPitch);
    p.lfoLevel = read (lfoLevel);

    macros::MacroValues m;
    m.brightness = read (macroBrightness);
    m.movement = read (macroMovement);
    m.body = read (macroBody);
    m.space = read (macroSpace);
    macros::applyVoiceMacros (p, m);

    fm::PlayerTouch touch;

    for (size_t k = 0; k < 4; ++k)
        touch.velocitySensitivity[k] = read (velocitySensitivity[k]);

    touch.pressureBrightness = read (pressureBrightness);
    fm::applyPlayerTouch (p, touch, noteVelocity, pressure());

    voice.params = p;

    for (size_t k = 0; k < 4; ++k)
    {
        auto& env = voice.opEnvelopes[k];
        env.attack = p.ops[k].attack;
        env.decay = p.ops[k].decay;
        env.sustain = p.ops[k].sustain;
        env.release = p.ops[k].release;
    }

    voice.pitchEnvelope.attack = p.pitchAttack;
    voice.pitchEnvelope.decay = p.pitchDecay;
    voice.pitchEnvelope.sustain = p.pitchSustain;
    voice.pitchEnvelope.release = p.pitchRelease;
}

void FmVoice::updateWheelTargets()
{
    voice.bendTargetSemis = pitchBendAmount.load() * read (bendRange);

    // The LFO's own amount is its depth with the wheel down; the wheel adds the rest up to
    // full depth. Pressure deepens the vibrato on top (the voice limits it to full depth).
    const float wheel = juce::jlimit (0.0f, 1.0f, modWheelAmount.load());
    const float amount = juce::jlimit (0.0f, 1.0f, read (lfoAmount));
    voice.modDepthTarget = amount + (1.0f - amount) * wheel;
    voice.pressureDepthTarget = pressure() * juce::jlimit (0.0f, 1.0f, read (pressureVibrato));
}

float FmVoice::frequencyOfNote (int midiNoteNumber) const
{
    const auto* table = tuningTable.load (std::memory_order_acquire);
    const auto key = (size_t) juce::jlimit (0, tuning::kNumKeys - 1, midiNoteNumber);

    if (table != nullptr)
        return table->frequency[key];

    return 440.0f * fm::math::exp2 ((float) (midiNoteNumber - 69) / 12.0f);
}

void FmVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    const NoteStart start = nextStart;
    nextStart = {};
    notePressure = 0.0f;
    const float glideSeconds = juce::jlimit (0.0f, 2.0f, read (glideTime));

    if (start.legato && voice.isActive())
    {
        // The note sounding here moves to the new pitch; the envelopes and the velocity stay.
        // A new note above what the voice's rate holds moves the voice to the higher rate
        // (its phases, envelope levels and LFO carry on, counted in cycles and levels rather
        // than samples), so the note it glides to aliases no more than that note played
        // directly. The rate never drops within a note: the pitch it comes from was in range.
        updateParamsFromApvts();
        updateWheelTargets();
        const float newFrequency = frequencyOfNote (midiNoteNumber);

        if (multiRate)
        {
            const int needed = factorForHighestPitch (newFrequency);

            if (needed > voiceFactor)
            {
                voiceFactor = needed;
                voice.prepare ((getSampleRate() > 0.0 ? getSampleRate() : 44100.0) * voiceFactor);
            }
        }

        voice.changeNote (newFrequency, glideSeconds);
        return;
    }

    const float glideFrom = start.glideFromCurrent     ? voice.currentFrequency()
                            : start.glideFromNote >= 0 ? frequencyOfNote (start.glideFromNote)
                                                       : 0.0f;
    noteVelocity = juce::jlimit (0.0f, 1.0f, velocity);
    updateParamsFromApvts();

    // The synthesiser passes on no note that a loaded tuning leaves unmapped;
    // one can still arrive here if the tuning changed in between, and then
    // the slot is let go without a sound.
    const auto* table = tuningTable.load (std::memory_order_seq_cst);
    const auto key = (size_t) juce::jlimit (0, tuning::kNumKeys - 1, midiNoteNumber);

    if (table != nullptr && !table->mapped[key])
    {
        voice.noteOff();
        clearCurrentNote();
        return;
    }

    const double hostRate = getSampleRate() > 0.0 ? getSampleRate() : 44100.0;

    if (voice.isActive())
    {
        // The old note fades at the rate it was started at.
        fadingVoice = stoppedThisBlock ? stoppedVoice : voice;
        fadeFactor = voiceFactor;
        fadeLength = juce::jmax (1, (int) std::lround (kStealFadeSeconds * hostRate * fadeFactor));
        fadeRemaining = fadeLength;
    }

    if (multiRate)
    {
        const double frequency = table != nullptr
                                     ? (double) table->frequency[key]
                                     : 440.0 * std::pow (2.0, ((double) key - 69.0) / 12.0);
        // A glide down starts above the note: the rate has to hold where it comes from.
        voiceFactor = factorForHighestPitch (juce::jmax (frequency, (double) glideFrom));
    }
    else
    {
        voiceFactor = 1;
    }

    voice.prepare (hostRate * voiceFactor);

    updateWheelTargets();

    voice.noteOn (midiNoteNumber, velocity);

    if (table != nullptr)
        voice.noteFrequency = table->frequency[key];

    if (glideFrom > 0.0f)
        voice.glideFrom (glideFrom, glideSeconds);
}

int FmVoice::factorForHighestPitch (double frequency) const
{
    // The rate is chosen for the highest pitch the wheel can bend the note to, so a bend up
    // never takes the note past what its rate holds: a bent note aliases no more than the
    // note it reaches played directly.
    const double bendUp = juce::jmax (0.0f, read (bendRange));
    return VoiceRateGroups::factorForFrequency (frequency * std::pow (2.0, bendUp / 12.0));
}

void FmVoice::stopNote (float, bool allowTailOff)
{
    // The synthesiser stops a slot before it starts the next note there; a legato change of
    // note keeps the sounding one (startNote moves its pitch).
    if (nextStart.legato && voice.isActive())
        return;

    if (!allowTailOff && voice.isActive())
    {
        stoppedVoice = voice;
        stoppedThisBlock = true;
    }

    voice.noteOff();

    // Without tail-off the slot is freed at once; the engine voice keeps
    // rendering its releases until it ends or the slot gets a new note.
    if (!allowTailOff)
        clearCurrentNote();
}

void FmVoice::silence()
{
    // Back to the state of a new voice, LFO phase and value caches included:
    // the LFO runs on from note to note, so a phase advanced at the other rate
    // would shift every later note's vibrato and tremolo.
    voice = fm::Voice {};
    fadingVoice = fm::Voice {};
    stoppedVoice = fm::Voice {};
    fadeLength = 0;
    fadeRemaining = 0;
    fadeFactor = 1;
    voiceFactor = 1;
    stoppedThisBlock = false;
    clearCurrentNote();
}

void FmVoice::pitchWheelMoved (int) {}

void FmVoice::controllerMoved (int, int) {}

void FmVoice::aftertouchChanged (int newAftertouchValue)
{
    notePressure = juce::jlimit (0.0f, 1.0f, (float) newAftertouchValue / 127.0f);
}

void FmVoice::channelPressureChanged (int newChannelPressureValue)
{
    channelPressure = juce::jlimit (0.0f, 1.0f, (float) newChannelPressureValue / 127.0f);
}

void FmVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample,
                               int numSamples)
{
    FmVoice* self = this;
    renderTogether (&self, 1, outputBuffer, startSample, numSamples, 0);
}

bool FmVoice::renderAtFactor (juce::AudioBuffer<float>& outputBuffer, int startSample,
                              int numSamples, int factor)
{
    FmVoice* self = this;
    return renderTogether (&self, 1, outputBuffer, startSample, numSamples, factor);
}

FmVoice::Parts FmVoice::beginRender (int factor)
{
    Parts parts;

    if (factor == 0)
    {
        // An idle slot with no fade renders nothing; startNote reads every parameter and the
        // wheel targets itself, so reading them here would only cost time on silent blocks.
        stoppedThisBlock = false;

        if (!voice.isActive() && fadeRemaining <= 0)
        {
            clearCurrentNote();
            return parts;
        }

        parts.fade = fadeRemaining > 0;
        parts.note = voice.isActive();
    }
    else
    {
        parts.fade = fadeRemaining > 0 && fadeFactor == factor;
        parts.note = voice.isActive() && voiceFactor == factor;
        stoppedThisBlock = false;

        if (!voice.isActive())
            clearCurrentNote();

        if (!parts.fade && !parts.note)
            return parts;
    }

    updateParamsFromApvts();
    updateWheelTargets();

    if (factor == 0 && !parts.note)
        clearCurrentNote();

    return parts;
}

bool FmVoice::renderTogether (FmVoice* const* slots, int count, juce::AudioBuffer<float>& output,
                              int startSample, int numSamples, int factor)
{
    constexpr int kMaxSlots = 64;
    Parts parts[kMaxSlots];
    bool any = false;

    for (int first = 0; first < count; first += kMaxSlots)
    {
        const int group = juce::jmin (kMaxSlots, count - first);
        bool anyHere = false;

        for (int s = 0; s < group; ++s)
        {
            parts[s] = slots[first + s]->beginRender (factor);
            anyHere = anyHere || parts[s].fade || parts[s].note;
        }

        any = any || anyHere;

        if (!anyHere)
            continue;

        // In stretches of one scratch buffer: the fades, then the notes side by side, then each
        // slot's fade and note added in slot order, so every output sample is the same sum as
        // when the slots render one after another.
        const int numChannels = output.getNumChannels();

        for (int done = 0; done < numSamples; done += kChunkSize)
        {
            const int piece = juce::jmin (kChunkSize, numSamples - done);
            int faded[kMaxSlots], produced[kMaxSlots];
            fm::Voice* notes[kMaxSlots];
            float* noteOut[kMaxSlots];
            int noteSlot[kMaxSlots];
            int numNotes = 0;

            for (int s = 0; s < group; ++s)
            {
                FmVoice& slot = *slots[first + s];
                faded[s] = parts[s].fade ? slot.renderStealFade (piece) : 0;
                produced[s] = 0;

                if (parts[s].note)
                {
                    notes[numNotes] = &slot.voice;
                    noteOut[numNotes] = slot.scratch.data();
                    noteSlot[numNotes] = s;
                    ++numNotes;
                }
            }

            int noteProduced[kMaxSlots];
            fm::Voice::renderBlocks (notes, noteOut, noteProduced, numNotes, piece);

            for (int k = 0; k < numNotes; ++k)
                produced[noteSlot[k]] = noteProduced[k];

            for (int s = 0; s < group; ++s)
            {
                FmVoice& slot = *slots[first + s];

                for (int ch = 0; ch < numChannels; ++ch)
                {
                    float* const out = output.getWritePointer (ch, startSample + done);

                    if (faded[s] > 0)
                        juce::FloatVectorOperations::add (out, slot.fadeScratch.data(), faded[s]);

                    if (produced[s] > 0)
                        juce::FloatVectorOperations::add (out, slot.scratch.data(), produced[s]);
                }

                if (parts[s].fade && slot.fadeRemaining <= 0)
                    parts[s].fade = false;

                if (parts[s].note && !slot.voice.isActive())
                {
                    parts[s].note = false;
                    slot.clearCurrentNote();
                }
            }
        }
    }

    return any;
}

int FmVoice::renderStealFade (int numSamples)
{
    constexpr float kPi = 3.14159265358979f;
    const float step = 1.0f / (float) fadeLength;
    const int wanted = juce::jmin (kChunkSize, numSamples, fadeRemaining);

    if (wanted <= 0)
        return 0;

    const int produced = fadingVoice.renderBlock (fadeScratch.data(), wanted);

    // A half-cosine from just below 1 down to 0 (the last faded sample is silent). A straight
    // line has a corner where it starts, and on organs that corner alone lifts the energy above
    // 6 kHz by up to 11 dB over the same moment without a steal; the cosine starts level and
    // stays within the spread of ordinary note starts.
    for (int i = 0; i < produced; ++i)
    {
        const float x = (float) (fadeRemaining - 1 - i) * step; // (L-1)/L .. 0
        fadeScratch[(size_t) i] *= 0.5f - 0.5f * std::cos (kPi * x);
    }

    fadeRemaining = produced < wanted ? 0 : fadeRemaining - produced;
    return produced;
}
