#include "processor/FmVoice.h"

#include "engine/Macros.h"
#include "processor/ParameterTable.h"
#include "processor/VoiceRateGroups.h"

#include <cmath>

namespace
{
std::atomic<float>* rawValue (const ParameterPointers& parameters, const juce::String& id)
{
    return parameters.get (id.toRawUTF8());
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
        o.wave = rawValue (parameters, params::opParamId (k, "wave"));
        o.coarse = rawValue (parameters, params::opParamId (k, "coarse"));
        o.fine = rawValue (parameters, params::opParamId (k, "fine"));
        o.level = rawValue (parameters, params::opParamId (k, "level"));
        o.attack = rawValue (parameters, params::opParamId (k, "attack"));
        o.decay = rawValue (parameters, params::opParamId (k, "decay"));
        o.sustain = rawValue (parameters, params::opParamId (k, "sustain"));
        o.release = rawValue (parameters, params::opParamId (k, "release"));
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
    voice.modDepthTarget = juce::jlimit (0.0f, 1.0f, modWheelAmount.load());
}

void FmVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    updateParamsFromApvts();

    // The synthesiser passes on no note that a loaded tuning leaves unmapped;
    // one can still arrive here if the tuning changed in between, and then
    // the slot is let go without a sound.
    const auto* table = tuningTable.load (std::memory_order_acquire);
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
        voiceFactor = VoiceRateGroups::factorForFrequency (frequency);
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
}

void FmVoice::stopNote (float, bool allowTailOff)
{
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

void FmVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample,
                               int numSamples)
{
    // An idle slot with no fade renders nothing; startNote reads every parameter and the
    // wheel targets itself, so reading them here would only cost time on silent blocks.
    if (!voice.isActive() && fadeRemaining <= 0)
    {
        stoppedThisBlock = false;
        clearCurrentNote();
        return;
    }

    updateParamsFromApvts();
    updateWheelTargets();
    stoppedThisBlock = false;

    if (fadeRemaining > 0)
        renderStealFade (outputBuffer, startSample, numSamples);

    if (!voice.isActive())
    {
        clearCurrentNote();
        return;
    }

    renderNote (outputBuffer, startSample, numSamples);
}

bool FmVoice::renderAtFactor (juce::AudioBuffer<float>& outputBuffer, int startSample,
                              int numSamples, int factor)
{
    const bool fadeHere = fadeRemaining > 0 && fadeFactor == factor;
    const bool noteHere = voice.isActive() && voiceFactor == factor;
    stoppedThisBlock = false;

    if (!voice.isActive())
        clearCurrentNote();

    if (!fadeHere && !noteHere)
        return false;

    updateParamsFromApvts();
    updateWheelTargets();

    if (fadeHere)
        renderStealFade (outputBuffer, startSample, numSamples);

    if (noteHere)
        renderNote (outputBuffer, startSample, numSamples);

    return true;
}

void FmVoice::renderNote (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const int numChannels = outputBuffer.getNumChannels();
    int done = 0;

    while (done < numSamples)
    {
        const int wanted = juce::jmin (kChunkSize, numSamples - done);
        const int produced = voice.renderBlock (scratch.data(), wanted);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::add (outputBuffer.getWritePointer (ch, startSample + done),
                                              scratch.data(), produced);

        done += produced;

        if (!voice.isActive())
        {
            clearCurrentNote();
            return;
        }
    }
}

void FmVoice::renderStealFade (juce::AudioBuffer<float>& outputBuffer, int startSample,
                               int numSamples)
{
    const int numChannels = outputBuffer.getNumChannels();
    constexpr float kPi = 3.14159265358979f;
    const float step = 1.0f / (float) fadeLength;
    int done = 0;

    while (done < numSamples && fadeRemaining > 0)
    {
        const int wanted = juce::jmin (kChunkSize, numSamples - done, fadeRemaining);
        const int produced = fadingVoice.renderBlock (fadeScratch.data(), wanted);

        // A half-cosine from just below 1 down to 0 (the last faded sample is
        // silent). A straight line has a corner where it starts, and on organs that
        // corner alone lifts the energy above 6 kHz by up to 11 dB over the same
        // moment without a steal; the cosine starts level and stays within the
        // spread of ordinary note starts.
        for (int i = 0; i < produced; ++i)
        {
            const float x = (float) (fadeRemaining - 1 - i) * step; // (L-1)/L .. 0
            fadeScratch[(size_t) i] *= 0.5f - 0.5f * std::cos (kPi * x);
        }

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::add (outputBuffer.getWritePointer (ch, startSample + done),
                                              fadeScratch.data(), produced);

        done += produced;
        fadeRemaining = produced < wanted ? 0 : fadeRemaining - produced;
    }
}
