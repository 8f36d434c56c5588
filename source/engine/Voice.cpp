#include "engine/Voice.h"

#include "engine/FastMath.h"
#include "engine/MathKernels.h"

#include <algorithm>
#include <cmath>

namespace fm
{

namespace
{
using math::bitsOf;

bool allZero (const float* values, int numSamples) noexcept
{
    return std::all_of (values, values + numSamples, [] (float v) { return v == 0.0f; });
}

// One glide step per sample: value += (target - value) × coeff. The step is a fixed function
// of the value, so once it returns the value unchanged (the glide has settled, on or a few
// ulps short of its target) the value stays for the whole chunk.
void glide (float& value, float target, float coeff, float* out, int numSamples) noexcept
{
    const float next = value + (target - value) * coeff;

    if (bitsOf (next) == bitsOf (value))
    {
        std::fill (out, out + numSamples, value);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        value += (target - value) * coeff;
        out[i] = value;
    }
}

// log2 of a positive finite ratio in plain IEEE double arithmetic (no library call), so a glide
// starts from the same offset on every machine: the exponent plus 2·atanh((m-1)/(m+1)) / ln 2
// for the mantissa m in [1, 2), whose series converges to double precision well within 20
// terms (|z| <= 1/3).
float semitonesBetween (float fromFrequency, float toFrequency) noexcept
{
    int exponent = 0;
    const double mantissa = 2.0 * std::frexp ((double) fromFrequency / (double) toFrequency,
                                              &exponent); // [1, 2)
    const double z = (mantissa - 1.0) / (mantissa + 1.0);
    const double z2 = z * z;
    double term = z;
    double sum = 0.0;

    for (int k = 1; k < 40; k += 2)
    {
        sum += term / (double) k;
        term *= z2;
    }

    return (float) (12.0 * ((double) (exponent - 1) + 2.0 * sum * math::kLog2E));
}

bool allFinite (const float* values, int numSamples) noexcept
{
    bool finite = true;

    for (int i = 0; i < numSamples; ++i)
        finite = finite && std::isfinite (values[i]);

    return finite;
}
} // namespace

void Voice::prepare (double newSampleRate) noexcept
{
    const double rate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    sampleRate = rate;

    for (auto& envelope : opEnvelopes)
        envelope.sampleRate = rate;

    pitchEnvelope.sampleRate = rate;

    // 5 ms and 10 ms one-pole time constants for the bend and the wheel.
    const float rateF = (float) rate;
    bendCoeff = 1.0f - std::exp (-1.0f / (0.005f * rateF));
    modCoeff = 1.0f - std::exp (-1.0f / (0.01f * rateF));
}

void Voice::noteOn (int midiNote, float newVelocity) noexcept
{
    noteFrequency = 440.0f * math::exp2 ((float) (midiNote - 69) / 12.0f);
    velocity = std::clamp (newVelocity, 0.0f, 1.0f);

    for (auto& envelope : opEnvelopes)
        envelope.noteOn();

    pitchEnvelope.noteOn();
    opPhases.fill (0.0);

    bendSemis = bendTargetSemis;
    modDepth = modDepthTarget;
    pressureDepth = pressureDepthTarget;
    glideSemis = 0.0f;
    glideStep = 0.0f;
    glideRemaining = 0;
    active = true;
}

void Voice::glideFrom (float fromFrequency, float seconds) noexcept
{
    glideSemis = 0.0f;
    glideStep = 0.0f;
    glideRemaining = 0;

    const int samples = (int) std::lround ((double) std::max (seconds, 0.0f) * sampleRate);

    if (!(fromFrequency > 0.0f) || !(noteFrequency > 0.0f) || !std::isfinite (fromFrequency) ||
        !std::isfinite (noteFrequency) || samples <= 0)
        return;

    const float semis = semitonesBetween (fromFrequency, noteFrequency);

    if (semis == 0.0f || !std::isfinite (semis))
        return;

    glideSemis = semis;
    glideStep = semis / (float) samples;
    glideRemaining = samples;
}

void Voice::changeNote (float newFrequency, float seconds) noexcept
{
    const float from = currentFrequency();
    noteFrequency = newFrequency;
    glideFrom (from, seconds);
}

float Voice::currentFrequency() const noexcept
{
    if (glideRemaining <= 0)
        return noteFrequency;

    return noteFrequency * math::exp2 (glideSemis / 12.0f);
}

void Voice::noteOff() noexcept
{
    for (auto& envelope : opEnvelopes)
        envelope.noteOff();

    pitchEnvelope.noteOff();
}

void Voice::loadEnvelopeSettings() noexcept
{
    for (size_t k = 0; k < opEnvelopes.size(); ++k)
    {
        const auto& op = params.ops[k];
        opEnvelopes[k].attack = op.attack;
        opEnvelopes[k].decay = op.decay;
        opEnvelopes[k].sustain = op.sustain;
        opEnvelopes[k].release = op.release;
    }

    pitchEnvelope.attack = params.pitchAttack;
    pitchEnvelope.decay = params.pitchDecay;
    pitchEnvelope.sustain = params.pitchSustain;
    pitchEnvelope.release = params.pitchRelease;
}

//==============================================================================
double Voice::lfoIncrement() noexcept
{
    const auto key = bitsOf (params.lfoRate);
    const auto rateKey = bitsOf (sampleRate);

    if (key != lfoKey || rateKey != lfoRateKey)
    {
        lfoIncrementValue = (double) params.lfoRate / sampleRate;
        lfoKey = key;
        lfoRateKey = rateKey;
    }

    return lfoIncrementValue;
}

float Voice::fineFactor (int op) noexcept
{
    const float fine = params.ops[(size_t) op].fine;
    const auto key = bitsOf (fine);

    if (key != fineKey[(size_t) op])
    {
        fineValue[(size_t) op] = math::exp2 (fine / 1200.0f);
        fineKey[(size_t) op] = key;
    }

    return fineValue[(size_t) op];
}

//==============================================================================
float Voice::render() noexcept
{
    // One sample of the block path; an inactive voice leaves the 0 in place.
    float sample = 0.0f;
    renderBlock (&sample, 1);
    return sample;
}

//==============================================================================
int Voice::renderBlock (float* out, int numSamples) noexcept
{
    int produced = 0;
    Voice* self = this;
    renderBlocks (&self, &out, &produced, 1, numSamples);
    return produced;
}

void Voice::renderBlocks (Voice* const* voices, float* const* out, int* produced, int count,
                          int numSamples) noexcept
{
    for (int first = 0; first < count; first += kSideBySide)
    {
        const int group = std::min (kSideBySide, count - first);
        int done[kSideBySide] {};

        // The voices of the group that still render, with their output positions.
        for (;;)
        {
            Voice* sounding[kSideBySide];
            float* targets[kSideBySide];
            int slots[kSideBySide];
            int n = 0;

            for (int g = 0; g < group; ++g)
            {
                Voice* v = voices[first + g];

                if (v->active && done[g] < numSamples)
                {
                    sounding[n] = v;
                    targets[n] = out[first + g] + done[g];
                    slots[n] = g;
                    ++n;
                }
            }

            if (n == 0)
                break;

            // Voices of one group start together and run in step until one of them ends, so
            // the positions of those still sounding agree.
            const int length = std::min (kChunkSize, numSamples - done[slots[0]]);
            int counts[kSideBySide];
            renderChunks (sounding, targets, counts, n, length);

            for (int k = 0; k < n; ++k)
                done[slots[k]] += counts[k];
        }

        for (int g = 0; g < group; ++g)
            produced[first + g] = done[g];
    }
}

//==============================================================================
// The values one chunk of a voice works with, stage by stage.
struct Voice::Chunk
{
    int count = 0; // samples the voice renders in this chunk
    bool endsHere = false;
    bool opIdleAtStart[kNumOperators] {};
    float env[kNumOperators][kChunkSize];
    float pitchEnv[kChunkSize];
    float lfoFraction[kChunkSize];
    float gain[kChunkSize];
    float baseFrequency[kChunkSize];
    float ratio[kNumOperators];
    float phaseF[kNumOperators][kChunkSize];
};

// One chunk of at most kChunkSize samples, evaluated stage by stage over the whole chunk instead
// of sample by sample. The arithmetic of every sample is the plain per-sample algorithm; only the
// order in which independent values are computed differs:
// - the envelopes of all voices step side by side, so their serial one-pole chains overlap;
// - the phase accumulators, which do not depend on the modulation, run side by side, the LFO's
//   of all voices in one loop and the operators' of all voices in another;
// - an operator's samples for the chunk are finished before the operator it modulates starts,
//   so its waveform calls do not wait on each other.
void Voice::renderChunks (Voice* const* voices, float* const* out, int* counts, int count,
                          int numSamples) noexcept
{
    Chunk chunks[kSideBySide];

    // The envelopes depend on nothing else in the voice. Running them first tells where each
    // voice falls silent; an Idle envelope stays Idle, so running all of them to the end of
    // the chunk leaves them exactly as stepping sample by sample would.
    constexpr int kEnvelopes = kNumOperators + 1;
    Adsr* envelopes[kEnvelopes * kSideBySide] {};
    float* values[kEnvelopes * kSideBySide] {};
    int idleAfter[kEnvelopes * kSideBySide];

    for (int v = 0; v < count; ++v)
    {
        Voice& voice = *voices[v];
        Chunk& chunk = chunks[v];

        for (size_t j = 0; j < kNumOperators; ++j)
            chunk.opIdleAtStart[j] = voice.opEnvelopes[j].isIdle();

        Adsr** e = envelopes + kEnvelopes * v;
        float** out5 = values + kEnvelopes * v;
        e[0] = &voice.pitchEnvelope;
        out5[0] = chunk.pitchEnv;

        for (int j = 0; j < kNumOperators; ++j)
        {
            e[j + 1] = &voice.opEnvelopes[(size_t) j];
            out5[j + 1] = chunk.env[j];
        }
    }

    Adsr::nextBlocks (envelopes, values, idleAfter, kEnvelopes * count, numSamples);

    for (int v = 0; v < count; ++v)
    {
        const int* idle = idleAfter + kEnvelopes * v;
        const int lastSounding = *std::max_element (idle, idle + kEnvelopes);
        chunks[v].endsHere = lastSounding < numSamples;
        chunks[v].count = chunks[v].endsHere ? lastSounding + 1 : numSamples;
    }

    stepLfoPhases (voices, chunks, count);

    for (int v = 0; v < count; ++v)
        voices[v]->controlValues (chunks[v]);

    advancePhases (voices, chunks, count);

    for (int v = 0; v < count; ++v)
    {
        voices[v]->operators (chunks[v], out[v]);
        counts[v] = chunks[v].count;

        if (chunks[v].endsHere)
            voices[v]->active = false;
    }
}

// lfoPhase += step per sample, wrapped by 1, and the fraction of its float value: one serial
// chain per voice, the voices' chains interleaved.
void Voice::stepLfoPhases (Voice* const* voices, Chunk* chunks, int count) noexcept
{
    const auto stepOne = [] (double& phase, double step) noexcept
    {
        phase += step;

        if (phase >= 1.0)
            phase -= 1.0;

        const float position = (float) phase;
        return position - std::floor (position);
    };

    // The phases are worked on in locals: through the voices they would go to memory and back
    // on every step. Four voices step the samples they share side by side; the rest, and any
    // other number of voices, one voice at a time.
    double phase[kSideBySide], step[kSideBySide];
    int shared = kChunkSize;

    for (int v = 0; v < count; ++v)
    {
        phase[v] = voices[v]->lfoPhase;
        step[v] = voices[v]->lfoIncrement();
        shared = std::min (shared, chunks[v].count);
    }

    int done = 0;

    if (count == 4)
    {
        float* rows[kSideBySide];

        for (int v = 0; v < count; ++v)
            rows[v] = chunks[v].lfoFraction;

        math::kernels().lfoFractions (phase, step, rows, shared);
        done = shared;
    }

    for (int v = 0; v < count; ++v)
    {
        for (int i = done; i < chunks[v].count; ++i)
            chunks[v].lfoFraction[i] = stepOne (phase[v], step[v]);

        voices[v]->lfoPhase = phase[v];
    }
}

// Bend and wheel glides, the LFO's waveform, vibrato, tremolo and the pitch factor, and the
// operators' frequency ratios.
void Voice::controlValues (Chunk& chunk) noexcept
{
    const VoiceParams& p = params;
    const int count = chunk.count;

    float bend[kChunkSize];
    float depth[kChunkSize];
    glide (bendSemis, bendTargetSemis, bendCoeff, bend, count);
    glide (modDepth, modDepthTarget, modCoeff, depth, count);

    // Pressure deepens the vibrato only (not the tremolo), up to the wheel's full depth; where
    // it is 0 the vibrato is exactly the wheel's.
    float pressure[kChunkSize];
    glide (pressureDepth, pressureDepthTarget, modCoeff, pressure, count);
    const bool pressed = !allZero (pressure, count);

    // A glide between notes: a pitch offset in semitones that moves by glideStep per sample
    // and ends exactly at 0, added to the pitch of the samples it covers.
    float glideOffset[kChunkSize];
    const int glideSamples = std::min (count, glideRemaining);

    for (int i = 0; i < glideSamples; ++i)
    {
        glideSemis = --glideRemaining > 0 ? glideSemis - glideStep : 0.0f;
        glideOffset[i] = glideSemis;
    }

    // Each sample independent of the others. With the wheel at exactly 0 the LFO value only
    // meets products that hold the factor modDepth: vibrato = (depth × 0) × lfo and gain =
    // 1 - ((0.5 × lfo) × lfoLevel) × 0. For any finite lfo they come out as the same value as
    // with lfo = 0 (a zero, or NaN when a depth is not finite), so the waveform need not be
    // evaluated.
    const float vibratoDepth = std::max (p.lfoPitch, 0.5f);
    float lfo[kChunkSize];

    if (allZero (depth, count) && !pressed && allFinite (chunk.lfoFraction, count))
        std::fill (lfo, lfo + count, 0.0f);
    else
        shapeWaveBlock (p.lfoWave, chunk.lfoFraction, lfo, count);

    // The vibrato's depth: the wheel's, deepened by pressure where there is some.
    const float* vibratoDepths = depth;
    float pressedDepth[kChunkSize];

    if (pressed)
    {
        for (int i = 0; i < count; ++i)
            pressedDepth[i] =
                pressure[i] != 0.0f ? std::min (depth[i] + pressure[i], 1.0f) : depth[i];

        vibratoDepths = pressedDepth;
    }

    const auto& kernels = math::kernels();
    float exponent[kChunkSize];
    kernels.controlValues (
        { chunk.pitchEnv, bend, depth, vibratoDepths, lfo, p.pitchDepth, vibratoDepth, p.lfoLevel },
        exponent, chunk.gain, count);

    // The samples a glide covers: their pitch once more with its offset, in the same order of
    // operations as the kernel's.
    for (int i = 0; i < glideSamples; ++i)
    {
        const float vibrato = vibratoDepth * vibratoDepths[i] * lfo[i];
        const float semis = chunk.pitchEnv[i] * p.pitchDepth + bend[i] + vibrato;
        exponent[i] = (semis + glideOffset[i]) / 12.0f;
    }

    kernels.exp2s (exponent, chunk.baseFrequency, count);
    kernels.scaleBy (noteFrequency, chunk.baseFrequency, count);

    for (int j = 0; j < kNumOperators; ++j)
        chunk.ratio[j] = p.ops[(size_t) j].coarse * fineFactor (j);
}

// opPhases[j] += f / sampleRate with f = baseFrequency × ratio[j], wrapped to its fraction
// when not below 1, for each sample of the chunk; phaseF receives float (phase). The voices that
// sound for the same samples step side by side.
void Voice::advancePhases (Voice* const* voices, Chunk* chunks, int count) noexcept
{
    static_assert (kSideBySide <= math::kMaxPhaseVoices,
                   "the phase kernel takes every voice at once");
    const auto& kernels = math::kernels();
    math::OperatorPhases phases[kSideBySide];
    int shared = kChunkSize;

    for (int v = 0; v < count; ++v)
    {
        phases[v] = { voices[v]->opPhases.data(), chunks[v].baseFrequency, chunks[v].ratio,
                      voices[v]->sampleRate, chunks[v].phaseF[0] };
        shared = std::min (shared, chunks[v].count);
    }

    // The samples all voices render side by side, then the rest of those that render longer.
    kernels.advancePhases (phases, count, kChunkSize, shared);

    for (int v = 0; v < count; ++v)
    {
        if (chunks[v].count == shared)
            continue;

        math::OperatorPhases rest = phases[v];
        rest.baseFrequency += shared;
        rest.rows += shared;
        kernels.advancePhases (&rest, 1, kChunkSize, chunks[v].count - shared);
    }
}

// Operators, one whole chunk at a time, modulators before their targets, and the voice's output.
void Voice::operators (Chunk& chunk, float* out) noexcept
{
    const VoiceParams& p = params;
    const int count = chunk.count;
    const auto& route = routingRow (p.algorithm);
    const auto& kernels = math::kernels();
    float opOut[kNumOperators][kChunkSize];

    for (int j = kNumOperators - 1; j >= 0; --j)
    {
        float modulation[kChunkSize];
        std::fill (modulation, modulation + count, 0.0f);
        bool modulated = false;

        for (int k = j + 1; k < kNumOperators; ++k)
        {
            if (route[(size_t) k] != j)
                continue;

            modulated = true;
            kernels.addModulation (opOut[k], p.ops[(size_t) k].level, modulation, count);
        }

        float position[kChunkSize];
        kernels.phaseFractions (chunk.phaseF[j], modulated ? modulation : nullptr, position, count);

        // An operator's output reaches the voice only through products with its level, summed
        // onto sums that start from +0. With an envelope idle for the whole chunk (env 0) or a
        // level of 0, and finite envelope values and phases (so finite waveform values), every
        // such product is a zero, and adding a zero of either sign to those sums changes
        // nothing: the output is taken as 0 without evaluating the waveform.
        const float level = p.ops[(size_t) j].level;

        if ((chunk.opIdleAtStart[j] || level == 0.0f) && allFinite (position, count) &&
            allFinite (chunk.env[j], count))
        {
            std::fill (opOut[j], opOut[j] + count, 0.0f);
            continue;
        }

        shapeWaveBlock (p.ops[(size_t) j].wave, position, opOut[j], count);
        kernels.multiplyInto (chunk.env[j], opOut[j], count);
    }

    float carriers[kChunkSize];
    std::fill (carriers, carriers + count, 0.0f);

    for (int k = 0; k < kNumOperators; ++k)
    {
        if (route[(size_t) k] >= 0)
            continue;

        kernels.addScaled (opOut[k], p.ops[(size_t) k].level, carriers, count);
    }

    kernels.voiceOutput (chunk.gain, velocity * 0.7f, carriers, out, count);
}

} // namespace fm
