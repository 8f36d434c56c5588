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

    constexpr double kLog2E = 1.4426950408889634;
    return (float) (12.0 * ((double) (exponent - 1) + 2.0 * sum * kLog2E));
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
            renderRuns (sounding, targets, counts, n, length);

            for (int k = 0; k < n; ++k)
                done[slots[k]] += counts[k];
        }

        for (int g = 0; g < group; ++g)
            produced[first + g] = done[g];
    }
}

//==============================================================================
// The values one run of a voice works with, stage by stage.
struct Voice::Run
{
    int count = 0; // samples the voice renders in this run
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

// One run of at most kChunkSize samples, evaluated stage by stage over the whole run instead
// of sample by sample. The arithmetic of every sample is the plain per-sample algorithm; only the
// order in which independent values are computed differs:
// - the envelopes of all voices step side by side, so their serial one-pole chains overlap;
// - the phase accumulators, which do not depend on the modulation, run side by side, the LFO's
//   of all voices in one loop and the operators' of all voices in another;
// - an operator's samples for the run are finished before the operator it modulates starts,
//   so its waveform calls do not wait on each other.
void Voice::renderRuns (Voice* const* voices, float* const* out, int* counts, int count,
                        int numSamples) noexcept
{
    Run runs[kSideBySide];

    // The envelopes depend on nothing else in the voice. Running them first tells where each
    // voice falls silent; an Idle envelope stays Idle, so running all of them to the end of
    // the run leaves them exactly as stepping sample by sample would.
    constexpr int kEnvelopes = kNumOperators + 1;
    Adsr* envelopes[kEnvelopes * kSideBySide] {};
    float* values[kEnvelopes * kSideBySide] {};
    int idleAfter[kEnvelopes * kSideBySide];

    for (int v = 0; v < count; ++v)
    {
        Voice& voice = *voices[v];
        Run& run = runs[v];

        for (size_t j = 0; j < kNumOperators; ++j)
            run.opIdleAtStart[j] = voice.opEnvelopes[j].isIdle();

        Adsr** e = envelopes + kEnvelopes * v;
        float** out5 = values + kEnvelopes * v;
        e[0] = &voice.pitchEnvelope;
        out5[0] = run.pitchEnv;

        for (int j = 0; j < kNumOperators; ++j)
        {
            e[j + 1] = &voice.opEnvelopes[(size_t) j];
            out5[j + 1] = run.env[j];
        }
    }

    Adsr::nextBlocks (envelopes, values, idleAfter, kEnvelopes * count, numSamples);

    for (int v = 0; v < count; ++v)
    {
        const int* idle = idleAfter + kEnvelopes * v;
        const int lastSounding = *std::max_element (idle, idle + kEnvelopes);
        runs[v].endsHere = lastSounding < numSamples;
        runs[v].count = runs[v].endsHere ? lastSounding + 1 : numSamples;
    }

    stepLfoPhases (voices, runs, count);

    for (int v = 0; v < count; ++v)
        voices[v]->controlValues (runs[v]);

    advancePhases (voices, runs, count);

    for (int v = 0; v < count; ++v)
    {
        voices[v]->operators (runs[v], out[v]);
        counts[v] = runs[v].count;

        if (runs[v].endsHere)
            voices[v]->active = false;
    }
}

// lfoPhase += step per sample, wrapped by 1, and the fraction of its float value: one serial
// chain per voice, the voices' chains interleaved.
#if defined(__SSE4_1__)
// The LFO steps of four voices in two registers of two lanes: phase += step, less 1 when it
// reaches 1 (rare, so a branch), then the fraction of its float value, four samples at a time
// and transposed into the voices' rows. Returns how many samples it took (whole groups of four).
int Voice::stepFourLfoPhases (double* phase, const double* step, Run* runs, int count) noexcept
{
    __m128d a = _mm_loadu_pd (phase), b = _mm_loadu_pd (phase + 2);
    const __m128d stepA = _mm_loadu_pd (step), stepB = _mm_loadu_pd (step + 2);
    const __m128d one = _mm_set1_pd (1.0);

    const auto next = [&]() noexcept
    {
        a = _mm_add_pd (a, stepA);
        b = _mm_add_pd (b, stepB);
        const __m128d wrapsA = _mm_cmpge_pd (a, one), wrapsB = _mm_cmpge_pd (b, one);

        if ((_mm_movemask_pd (wrapsA) | _mm_movemask_pd (wrapsB)) != 0)
        {
            a = _mm_blendv_pd (a, _mm_sub_pd (a, one), wrapsA);
            b = _mm_blendv_pd (b, _mm_sub_pd (b, one), wrapsB);
        }

        const __m128 position = _mm_movelh_ps (_mm_cvtpd_ps (a), _mm_cvtpd_ps (b));
        return _mm_sub_ps (position, _mm_floor_ps (position));
    };

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        __m128 s0 = next(), s1 = next(), s2 = next(), s3 = next();
        _MM_TRANSPOSE4_PS (s0, s1, s2, s3);
        _mm_storeu_ps (runs[0].lfoFraction + i, s0);
        _mm_storeu_ps (runs[1].lfoFraction + i, s1);
        _mm_storeu_ps (runs[2].lfoFraction + i, s2);
        _mm_storeu_ps (runs[3].lfoFraction + i, s3);
    }

    _mm_storeu_pd (phase, a);
    _mm_storeu_pd (phase + 2, b);
    return i;
}
#endif

void Voice::stepLfoPhases (Voice* const* voices, Run* runs, int count) noexcept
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
        shared = std::min (shared, runs[v].count);
    }

    int done = 0;
#if defined(__SSE4_1__)
    if (count == 4)
        done = stepFourLfoPhases (phase, step, runs, shared);
#endif

    for (int v = 0; v < count; ++v)
    {
        for (int i = done; i < runs[v].count; ++i)
            runs[v].lfoFraction[i] = stepOne (phase[v], step[v]);

        voices[v]->lfoPhase = phase[v];
    }
}

// Bend and wheel glides, the LFO's waveform, vibrato, tremolo and the pitch factor, and the
// operators' frequency ratios.
template <int isa>
[[gnu::always_inline]] inline void Voice::controlValuesAt (Run& run) noexcept
{
    const VoiceParams& p = params;
    const int count = run.count;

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

    if (allZero (depth, count) && !pressed && allFinite (run.lfoFraction, count))
        std::fill (lfo, lfo + count, 0.0f);
    else
        shapeWaveBlock (p.lfoWave, run.lfoFraction, lfo, count);

    float exponent[kChunkSize];

    for (int i = 0; i < count; ++i)
    {
        const float pitchDepth =
            pressure[i] != 0.0f ? std::min (depth[i] + pressure[i], 1.0f) : depth[i];
        const float vibrato = vibratoDepth * pitchDepth * lfo[i];
        const float semis = run.pitchEnv[i] * p.pitchDepth + bend[i] + vibrato;
        exponent[i] = (i < glideSamples ? semis + glideOffset[i] : semis) / 12.0f;
        run.gain[i] = 1.0f - 0.5f * lfo[i] * p.lfoLevel * depth[i];
    }

    math::kernels().exp2s (exponent, run.baseFrequency, count);

    for (int i = 0; i < count; ++i)
        run.baseFrequency[i] = noteFrequency * run.baseFrequency[i];

    for (int j = 0; j < kNumOperators; ++j)
        run.ratio[j] = p.ops[(size_t) j].coarse * fineFactor (j);
}

// opPhases[j] += f / sampleRate with f = baseFrequency × ratio[j], wrapped to its fraction
// when not below 1, for each sample of the run; phaseF receives float (phase). The voices that
// sound for the same samples step side by side.
void Voice::advancePhases (Voice* const* voices, Run* runs, int count) noexcept
{
    static_assert (kSideBySide <= math::kMaxPhaseRuns,
                   "the phase kernel takes every voice at once");
    const auto& kernels = math::kernels();
    math::PhaseRun phaseRuns[kSideBySide];
    int shared = kChunkSize;

    for (int v = 0; v < count; ++v)
    {
        phaseRuns[v] = { voices[v]->opPhases.data(), runs[v].baseFrequency, runs[v].ratio,
                         voices[v]->sampleRate, runs[v].phaseF[0] };
        shared = std::min (shared, runs[v].count);
    }

    // The samples all voices render side by side, then the rest of those that render longer.
    kernels.advancePhases (phaseRuns, count, kChunkSize, shared);

    for (int v = 0; v < count; ++v)
    {
        if (runs[v].count == shared)
            continue;

        math::PhaseRun rest = phaseRuns[v];
        rest.baseFrequency += shared;
        rest.rows += shared;
        kernels.advancePhases (&rest, 1, kChunkSize, runs[v].count - shared);
    }
}

// Operators, one whole run at a time, modulators before their targets, and the voice's output.
template <int isa>
[[gnu::always_inline]] inline void Voice::operatorsAt (Run& run, float* out) noexcept
{
    const VoiceParams& p = params;
    const int count = run.count;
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

        math::kernels().positions (run.phaseF[j], modulated ? modulation : nullptr, position,
                                   count);

        // An operator's output reaches the voice only through products with its level, summed
        // onto sums that start from +0. With an envelope idle for the whole run (env 0) or a
        // level of 0, and finite envelope values and phases (so finite waveform values), every
        // such product is a zero, and adding a zero of either sign to those sums changes
        // nothing: the output is taken as 0 without evaluating the waveform.
        const float level = p.ops[(size_t) j].level;

        if ((run.opIdleAtStart[j] || level == 0.0f) && allFinite (position, count) &&
            allFinite (run.env[j], count))
        {
            std::fill (opOut[j], opOut[j] + count, 0.0f);
            continue;
        }

        shapeWaveBlock (p.ops[(size_t) j].wave, position, opOut[j], count);

        for (int i = 0; i < count; ++i)
            opOut[j][i] = run.env[j][i] * opOut[j][i];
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
        out[i] = run.gain[i] * (velocityGain * carriers[i]);
}

//==============================================================================
// The run-wide loops of controlValues and operators (plain float products and sums, no fused
// operations) compiled once more for AVX2 and for AVX-512, and chosen with the kernels: every
// build does the same IEEE operations, so the choice changes no sample.
#if defined(__x86_64__) && defined(__GNUC__)
// The attributes add instruction sets to those of the build rather than name a whole
// architecture, so a build whose own flags go further (-march=native) keeps them all here too.
#define VELMORA_FOR_AVX2 __attribute__ ((target ("avx2,fma")))
#define VELMORA_FOR_AVX512 __attribute__ ((target ("avx2,fma,avx512f,avx512dq,avx512vl")))
#else
#define VELMORA_FOR_AVX2
#define VELMORA_FOR_AVX512
#endif

VELMORA_FOR_AVX2 void Voice::controlValuesAvx2 (Run& run) noexcept
{
    controlValuesAt<1> (run);
}

VELMORA_FOR_AVX512 void Voice::controlValuesAvx512 (Run& run) noexcept
{
    controlValuesAt<2> (run);
}

VELMORA_FOR_AVX2 void Voice::operatorsAvx2 (Run& run, float* out) noexcept
{
    operatorsAt<1> (run, out);
}

VELMORA_FOR_AVX512 void Voice::operatorsAvx512 (Run& run, float* out) noexcept
{
    operatorsAt<2> (run, out);
}

void Voice::controlValues (Run& run) noexcept
{
    switch (math::kernels().level)
    {
        case 2:
            return controlValuesAvx512 (run);
        case 1:
            return controlValuesAvx2 (run);
        default:
            return controlValuesAt<0> (run);
    }
}

void Voice::operators (Run& run, float* out) noexcept
{
    switch (math::kernels().level)
    {
        case 2:
            return operatorsAvx512 (run, out);
        case 1:
            return operatorsAvx2 (run, out);
        default:
            return operatorsAt<0> (run, out);
    }
}

} // namespace fm
