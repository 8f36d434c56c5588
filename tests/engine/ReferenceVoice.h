#pragma once

// A straightforward evaluation of the FM voice, one sample at a time, kept as the yardstick
// for the engine's optimised paths (the tests require bit-identical samples, the benchmark
// runs it beside them). Every formula is written out in its plain order: the envelope
// coefficient is evaluated with expf on every sample, the sine, exp2, asin and tanh (the
// engine's own scalar functions, engine/FastMath.h) for every waveform value, fine tune
// and pitch factor, each phase increment is divided afresh, and nothing is cached or skipped.
// It works on the public state of an fm::Voice, so a voice can be started with the engine's
// prepare/noteOn and then advanced by either evaluation.

#include "engine/Adsr.h"
#include "engine/Algorithms.h"
#include "engine/FastMath.h"
#include "engine/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace reference
{

constexpr float kTwoPi = 6.2831855f;

inline float shapeWave (int code, float p)
{
    const float s = fm::math::sine (kTwoPi * p);

    switch (code)
    {
        case 1:
            return fm::math::arcsine (std::clamp (s, -1.0f, 1.0f)) * 0.63661975f;
        case 2:
            return fm::math::hyperbolicTangent (2.5f * s);
        case 3:
            return 2.0f * p - 1.0f;
        default:
            return s;
    }
}

// Whether a timed stage also ends when its step no longer moves `level` (the engine does);
// Unmended is the plain step, for showing where the two agree and where the plain one stalls.
enum class StallRule
{
    mended,
    unmended
};

inline float envelopeNext (fm::Adsr& e, StallRule rule = StallRule::mended)
{
    const auto step = [&e] (float target, float time)
    {
        const float t = std::max (time, 0.001f);
        const float coef = std::exp (-1.0f / ((float) e.sampleRate * t));
        return e.level + (target - e.level) * (1.0f - coef);
    };

    const bool mended = rule == StallRule::mended;

    switch (e.stage)
    {
        case fm::Adsr::Attack:
        {
            const float before = e.level;
            e.level = step (1.0f, e.attack);

            if (e.level >= 0.999f || (mended && e.level == before))
            {
                e.level = 1.0f;
                e.stage = fm::Adsr::Decay;
                return 1.0f;
            }

            return e.level;
        }

        case fm::Adsr::Decay:
        {
            const float before = e.level;
            e.level = step (e.sustain, e.decay);

            if (std::abs (e.level - e.sustain) < 0.001f || (mended && e.level == before))
            {
                e.level = e.sustain;
                e.stage = fm::Adsr::Sustain;
                return e.sustain;
            }

            return e.level;
        }

        case fm::Adsr::Sustain:
            if (e.sustain <= 0.001f)
            {
                e.level = 0.0f;
                e.stage = fm::Adsr::Idle;
                return 0.0f;
            }

            return e.sustain;

        case fm::Adsr::Release:
        {
            const float before = e.level;
            e.level = step (0.0f, e.release);

            if (e.level <= 0.001f || (mended && e.level == before))
            {
                e.level = 0.0f;
                e.stage = fm::Adsr::Idle;
                return 0.0f;
            }

            return e.level;
        }

        default:
            return 0.0f;
    }
}

inline float render (fm::Voice& v)
{
    if (!v.active)
        return 0.0f;

    const fm::VoiceParams& P = v.params;

    v.bendSemis += (v.bendTargetSemis - v.bendSemis) * v.bendCoeff;
    v.modDepth += (v.modDepthTarget - v.modDepth) * v.modCoeff;
    v.pressureDepth += (v.pressureDepthTarget - v.pressureDepth) * v.modCoeff;

    const bool gliding = v.glideRemaining > 0;

    if (gliding)
        v.glideSemis = --v.glideRemaining > 0 ? v.glideSemis - v.glideStep : 0.0f;

    v.lfoPhase += (double) P.lfoRate / v.sampleRate;

    if (v.lfoPhase >= 1.0)
        v.lfoPhase -= 1.0;

    const float lfoPos = (float) v.lfoPhase;
    const float lfo = shapeWave (P.lfoWave, lfoPos - std::floor (lfoPos));

    // Pressure deepens the vibrato (only), up to full depth.
    const float depth =
        v.pressureDepth != 0.0f ? std::min (v.modDepth + v.pressureDepth, 1.0f) : v.modDepth;
    const float vib = std::max (P.lfoPitch, 0.5f) * depth * lfo;

    const float pe = envelopeNext (v.pitchEnvelope);
    const float semis = pe * P.pitchDepth + v.bendSemis + vib;
    const float pitchFactor = fm::math::exp2 ((gliding ? semis + v.glideSemis : semis) / 12.0f);

    const int a = std::clamp (P.algorithm, 0, 9);
    const auto& route = fm::kAlgorithms[(size_t) a];

    float out[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    bool anyNotIdle = false;

    for (int j = 3; j >= 0; --j)
    {
        const float env = envelopeNext (v.opEnvelopes[(size_t) j]);
        anyNotIdle = anyNotIdle || v.opEnvelopes[(size_t) j].stage != fm::Adsr::Idle;

        float m = 0.0f;

        for (int k = 0; k < 4; ++k)
            if (route[(size_t) k] == j)
                m += out[k] * P.ops[(size_t) k].level * kTwoPi;

        const auto& op = P.ops[(size_t) j];
        const float f =
            v.noteFrequency * pitchFactor * (op.coarse * fm::math::exp2 (op.fine / 1200.0f));

        double& phase = v.opPhases[(size_t) j];
        phase += f / v.sampleRate;

        if (!(phase < 1.0))
            phase = phase - std::floor (phase);

        const float x = (float) phase + m / kTwoPi;
        const float p = x - std::floor (x);

        out[j] = env * shapeWave (op.wave, p);
    }

    float c = 0.0f;

    for (int k = 0; k < 4; ++k)
        if (route[(size_t) k] < 0)
            c += out[k] * P.ops[(size_t) k].level;

    const float g = 1.0f - 0.5f * lfo * P.lfoLevel * v.modDepth;
    const float sample = g * (v.velocity * 0.7f * c);

    if (!anyNotIdle && v.pitchEnvelope.stage == fm::Adsr::Idle)
        v.active = false;

    return sample;
}

} // namespace reference

//==============================================================================
// Bit-level comparison of voice state, for the exactness tests.

namespace reference
{

inline std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

inline std::uint64_t bitsOf (double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// The same bits, or both NaN. Which NaN an operation returns when two NaNs meet depends on the
// order of its operands, which the compiler may swap for commutative operations; NaN payloads
// are therefore not compared.
inline bool same (float a, float b)
{
    return bitsOf (a) == bitsOf (b) || (std::isnan (a) && std::isnan (b));
}

inline bool same (double a, double b)
{
    return bitsOf (a) == bitsOf (b) || (std::isnan (a) && std::isnan (b));
}

inline std::string envelopeMismatch (const fm::Adsr& a, const fm::Adsr& b)
{
    if (a.stage != b.stage)
        return "stage " + std::to_string (a.stage) + " vs " + std::to_string (b.stage);

    if (!same (a.level, b.level))
        return "level " + std::to_string (a.level) + " vs " + std::to_string (b.level);

    return {};
}

// The first difference in the running state of two voices (phases, glides, envelopes, active
// flag), or an empty string when every value is bit-identical (NaN payloads aside).
inline std::string stateMismatch (const fm::Voice& a, const fm::Voice& b)
{
    for (size_t k = 0; k < 4; ++k)
    {
        if (!same (a.opPhases[k], b.opPhases[k]))
            return "opPhases[" + std::to_string (k) + "]";

        const auto env = envelopeMismatch (a.opEnvelopes[k], b.opEnvelopes[k]);

        if (!env.empty())
            return "opEnvelopes[" + std::to_string (k) + "] " + env;
    }

    const auto pitch = envelopeMismatch (a.pitchEnvelope, b.pitchEnvelope);

    if (!pitch.empty())
        return "pitchEnvelope " + pitch;

    if (!same (a.lfoPhase, b.lfoPhase))
        return "lfoPhase";

    if (!same (a.bendSemis, b.bendSemis))
        return "bendSemis";

    if (!same (a.modDepth, b.modDepth))
        return "modDepth";

    if (!same (a.pressureDepth, b.pressureDepth))
        return "pressureDepth";

    if (!same (a.glideSemis, b.glideSemis) || a.glideRemaining != b.glideRemaining)
        return "glide";

    if (a.active != b.active)
        return "active";

    return {};
}

} // namespace reference
