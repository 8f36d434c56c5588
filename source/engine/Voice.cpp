#include "engine/Voice.h"

#include "engine/FastMath.h"
#include "engine/MathKernels.h"

#include <cstring>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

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
// ulps short of its target) the value stays for the whole run.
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

// Phase fraction of an operator: p = x - floor (x) with x = phase + modulation / 2π.
// The vector form does the same IEEE operations lane by lane.
void modulatedPositions (const float* phase, const float* modulation, float* out,
                         int numSamples) noexcept
{
    int i = 0;
#if defined(__SSE4_1__)
    const __m128 twoPi = _mm_set1_ps (kTwoPi);

    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 x = _mm_add_ps (_mm_loadu_ps (phase + i),
                                     _mm_div_ps (_mm_loadu_ps (modulation + i), twoPi));
        const __m128 whole = _mm_round_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        _mm_storeu_ps (out + i, _mm_sub_ps (x, whole));
    }
#endif
    for (; i < numSamples; ++i)
    {
        const float x = phase[i] + modulation[i] / kTwoPi;
        out[i] = x - std::floor (x);
    }
}

// The same without modulation: the modulation term is +0, and phase + 0 is the phase itself
// (an accumulated phase is never -0).
void fractions (const float* phase, float* out, int numSamples) noexcept
{
    int i = 0;
#if defined(__SSE4_1__)
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 x = _mm_loadu_ps (phase + i);
        const __m128 whole = _mm_round_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        _mm_storeu_ps (out + i, _mm_sub_ps (x, whole));
    }
#endif
    for (; i < numSamples; ++i)
        out[i] = phase[i] - std::floor (phase[i]);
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
    active = true;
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
    int done = 0;

    while (active && done < numSamples)
        done += renderChunk (out + done, std::min (kChunkSize, numSamples - done));

    return done;
}

// opPhases[j] += f / sampleRate with f = baseFrequency × ratio[j], wrapped to its fraction
// when not below 1, for each sample of the run; phaseF receives float (phase).
void Voice::advancePhases (const float* baseFrequency, const float* ratio,
                           float (*phaseF)[kChunkSize], int numSamples) noexcept
{
    math::kernels().advancePhases (opPhases.data(), baseFrequency, ratio, sampleRate, phaseF[0],
                                   kChunkSize, numSamples);
}

// One run of at most kChunkSize samples, evaluated stage by stage over the whole run instead
// of sample by sample. The arithmetic of every sample is the plain per-sample algorithm; only the
// order in which independent values are computed differs:
// - the five envelopes step side by side, so their serial one-pole chains overlap;
// - the four phase accumulators, which do not depend on the modulation, run side by side;
// - an operator's samples for the run are finished before the operator it modulates starts,
//   so its waveform calls do not wait on each other.
int Voice::renderChunk (float* out, int numSamples) noexcept
{
    const VoiceParams& p = params;

    // The envelopes depend on nothing else in the voice. Running them first tells where the
    // voice falls silent; an Idle envelope stays Idle, so running all of them to the end of
    // the run leaves them exactly as stepping sample by sample would.
    float env[kNumOperators][kChunkSize];
    float pitchEnv[kChunkSize];
    bool opIdleAtStart[kNumOperators];

    for (size_t j = 0; j < kNumOperators; ++j)
        opIdleAtStart[j] = opEnvelopes[j].isIdle();

    Adsr* const envelopes[] = { &pitchEnvelope, &opEnvelopes[0], &opEnvelopes[1], &opEnvelopes[2],
                                &opEnvelopes[3] };
    float* const envValues[] = { pitchEnv, env[0], env[1], env[2], env[3] };
    int idleAfter[5];
    Adsr::nextBlocks (envelopes, envValues, idleAfter, 5, numSamples);

    const int lastSounding = *std::max_element (idleAfter, idleAfter + 5);
    const bool endsHere = lastSounding < numSamples;
    const int count = endsHere ? lastSounding + 1 : numSamples;

    // Bend and wheel glides and the LFO phase: the serial part of the control values.
    float bend[kChunkSize];
    float depth[kChunkSize];
    float lfoFraction[kChunkSize];
    glide (bendSemis, bendTargetSemis, bendCoeff, bend, count);
    glide (modDepth, modDepthTarget, modCoeff, depth, count);

    const double lfoStep = lfoIncrement();

    for (int i = 0; i < count; ++i)
    {
        lfoPhase += lfoStep;

        if (lfoPhase >= 1.0)
            lfoPhase -= 1.0;

        const float position = (float) lfoPhase;
        lfoFraction[i] = position - std::floor (position);
    }

    // LFO values, vibrato, tremolo and pitch factor, each sample independent of the others.
    // With the wheel at exactly 0 the LFO value only meets products that hold the factor
    // modDepth: vibrato = (depth × 0) × lfo and gain = 1 - ((0.5 × lfo) × lfoLevel) × 0. For any
    // finite lfo they come out as the same value as with lfo = 0 (a zero, or NaN when a depth
    // is not finite), so the waveform need not be evaluated.
    const float vibratoDepth = std::max (p.lfoPitch, 0.5f);
    float lfo[kChunkSize];

    if (allZero (depth, count) && allFinite (lfoFraction, count))
        std::fill (lfo, lfo + count, 0.0f);
    else
        shapeWaveBlock (p.lfoWave, lfoFraction, lfo, count);

    float exponent[kChunkSize];
    float gain[kChunkSize];

    for (int i = 0; i < count; ++i)
    {
        const float vibrato = vibratoDepth * depth[i] * lfo[i];
        exponent[i] = (pitchEnv[i] * p.pitchDepth + bend[i] + vibrato) / 12.0f;
        gain[i] = 1.0f - 0.5f * lfo[i] * p.lfoLevel * depth[i];
    }

    float baseFrequency[kChunkSize];
    math::kernels().exp2s (exponent, baseFrequency, count);

    for (int i = 0; i < count; ++i)
        baseFrequency[i] = noteFrequency * baseFrequency[i];

    // Phase increments, then the four accumulators side by side.
    float ratio[kNumOperators];

    for (int j = 0; j < kNumOperators; ++j)
        ratio[j] = p.ops[(size_t) j].coarse * fineFactor (j);

    float phaseF[kNumOperators][kChunkSize];
    advancePhases (baseFrequency, ratio, phaseF, count);

    // Operators, one whole run at a time, modulators before their targets.
    const auto& route = routingRow (p.algorithm);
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

            const float level = p.ops[(size_t) k].level;

            for (int i = 0; i < count; ++i)
                modulation[i] += opOut[k][i] * level * kTwoPi;
        }

        float position[kChunkSize];

        if (modulated)
            modulatedPositions (phaseF[j], modulation, position, count);
        else
            fractions (phaseF[j], position, count);

        // An operator's output reaches the voice only through products with its level, summed
        // onto sums that start from +0. With an envelope idle for the whole run (env 0) or a
        // level of 0, and finite envelope values and phases (so finite waveform values), every
        // such product is a zero, and adding a zero of either sign to those sums changes
        // nothing: the output is taken as 0 without evaluating the waveform.
        const float level = p.ops[(size_t) j].level;

        if ((opIdleAtStart[j] || level == 0.0f) && allFinite (position, count) &&
            allFinite (env[j], count))
        {
            std::fill (opOut[j], opOut[j] + count, 0.0f);
            continue;
        }

        shapeWaveBlock (p.ops[(size_t) j].wave, position, opOut[j], count);

        for (int i = 0; i < count; ++i)
            opOut[j][i] = env[j][i] * opOut[j][i];
    }

    float carriers[kChunkSize];
    std::fill (carriers, carriers + count, 0.0f);

    for (int k = 0; k < kNumOperators; ++k)
    {
        if (route[(size_t) k] >= 0)
            continue;

        const float level = p.ops[(size_t) k].level;

        for (int i = 0; i < count; ++i)
            carriers[i] += opOut[k][i] * level;
    }

    const float velocityGain = velocity * 0.7f;

    for (int i = 0; i < count; ++i)
        out[i] = gain[i] * (velocityGain * carriers[i]);

    if (endsHere)
        active = false;

    return count;
}

} // namespace fm
