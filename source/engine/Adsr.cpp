#include "engine/Adsr.h"

#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fm
{

void Adsr::refreshStepFactor (float t) noexcept
{
    const float coef = std::exp (-1.0f / ((float) sampleRate * t));
    cachedFactor = 1.0f - coef;
    cachedTime = t;
    cachedRate = sampleRate;
}

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
} // namespace

// Sets up the lane of an envelope's current stage. A timed lane must flag every sample on
// which next() would leave the stage (flagging more would only be slower): its step stalls, or
// lower <= stepped - centre <= upper, the stage's threshold test in one form, exact for every
// float (infinities included; a NaN fails every comparison in both forms):
//   Attack:  stepped >= 0.999                 as  0.999 <= stepped <= +inf
//   Decay:   abs (stepped - sustain) < 0.001  as  up (-0.001) <= stepped - sustain <= down (0.001)
//   Release: stepped <= 0.001                 as  -inf <= stepped <= 0.001
// where up and down are the neighbouring floats towards 0, and stepped - 0 is stepped itself.
// A flagged sample is taken through next() itself.
Adsr::Lane Adsr::laneFor (Adsr& e, float* values) noexcept
{
    Lane lane { &e, values, e.level, 0.0f, 0.0f, 0.0f, kInfinity, -kInfinity, true, false };

    switch (e.stage)
    {
        case Attack:
            lane.target = 1.0f;
            lane.factor = e.stepFactor (e.attack);
            lane.lower = 0.999f;
            lane.upper = kInfinity;
            break;

        case Decay:
            lane.target = e.sustain;
            lane.factor = e.stepFactor (e.decay);
            lane.centre = e.sustain;
            lane.lower = std::nextafter (-0.001f, 0.0f);
            lane.upper = std::nextafter (0.001f, 0.0f);
            break;

        case Release:
            lane.target = 0.0f;
            lane.factor = e.stepFactor (e.release);
            lane.lower = -kInfinity;
            lane.upper = 0.001f;
            break;

        case Sustain:
            // A held sustain steps from its value with factor 0, which returns the value
            // itself; one that ends now, or is not finite, goes through next().
            lane.timed = false;
            lane.level = lane.target = e.sustain;
            lane.throughNext = !(e.sustain > 0.001f && std::isfinite (e.sustain));
            break;

        default: // Idle, or no stage at all: next() returns 0 and changes nothing
            lane.timed = false;
            lane.level = lane.target = 0.0f;
            break;
    }

    return lane;
}

// With every lane in Sustain (held, finite) or Idle, each step is level + (level - level) × 0,
// the level itself, until the end of the run: the values are filled without stepping.
template <int count>
bool Adsr::fillUntimed (const Lane* lanes, int start, int numSamples) noexcept
{
    for (int e = 0; e < count; ++e)
        if (lanes[e].timed)
            return false;

    for (int e = 0; e < count; ++e)
        std::fill (lanes[e].values + start, lanes[e].values + numSamples, lanes[e].level);

    return true;
}

#if defined(__SSE2__)
namespace
{
template <int lane>
float laneOf (__m128 v) noexcept
{
    return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (lane, lane, lane, lane)));
}

template <int first, int count>
void storeLanes (__m128 v, float* const* values, int i) noexcept
{
    if constexpr (first < count)
        values[first][i] = laneOf<first % 4> (v);
    if constexpr (first + 1 < count && (first + 1) % 4 != 0)
        storeLanes<first + 1, count> (v, values, i);
}
} // namespace

// Steps all lanes side by side from sample `start` up to the first sample that some lane flags
// (or numSamples), and returns that sample's index; the flagged sample itself is not taken.
// Four lanes per SSE register: the vector operations are the scalar ones lane by lane, with
// the same IEEE results; the unused lanes hold 0 and are never flagged.
template <int count>
int Adsr::stepUntilLeaving (Lane* lanes, int start, int numSamples) noexcept
{
    for (int e = 0; e < count; ++e)
        if (lanes[e].throughNext)
            return start;

    if (fillUntimed<count> (lanes, start, numSamples))
        return numSamples;

    static_assert (count >= 1 && count <= 8, "two registers of four lanes at most");
    constexpr int vectors = (count + 3) / 4;

    alignas (16) float level[4 * vectors] {}, target[4 * vectors] {}, factor[4 * vectors] {},
        centre[4 * vectors] {};
    alignas (16) float lower[4 * vectors], upper[4 * vectors];
    alignas (16) std::uint32_t timed[4 * vectors] {};
    float* values[count];

    std::fill (lower, lower + 4 * vectors, kInfinity);
    std::fill (upper, upper + 4 * vectors, -kInfinity);

    for (int e = 0; e < count; ++e)
    {
        level[e] = lanes[e].level;
        target[e] = lanes[e].target;
        factor[e] = lanes[e].factor;
        centre[e] = lanes[e].centre;
        lower[e] = lanes[e].lower;
        upper[e] = lanes[e].upper;
        values[e] = lanes[e].values;

        timed[e] = lanes[e].timed ? 0xffffffffu : 0u;
    }

    __m128 l[vectors], t[vectors], f[vectors], c[vectors], lo[vectors], hi[vectors], m[vectors];

    for (int v = 0; v < vectors; ++v)
    {
        l[v] = _mm_load_ps (level + 4 * v);
        t[v] = _mm_load_ps (target + 4 * v);
        f[v] = _mm_load_ps (factor + 4 * v);
        c[v] = _mm_load_ps (centre + 4 * v);
        lo[v] = _mm_load_ps (lower + 4 * v);
        hi[v] = _mm_load_ps (upper + 4 * v);
        m[v] = _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (timed + 4 * v)));
    }

    int i = start;

    for (; i < numSamples; ++i)
    {
        __m128 stepped[vectors];
        int leaving = 0;

        for (int v = 0; v < vectors; ++v)
        {
            stepped[v] = _mm_add_ps (l[v], _mm_mul_ps (_mm_sub_ps (t[v], l[v]), f[v]));
            const __m128 d = _mm_sub_ps (stepped[v], c[v]);
            const __m128 stalled = _mm_and_ps (_mm_cmpeq_ps (stepped[v], l[v]), m[v]);
            const __m128 crossed = _mm_and_ps (_mm_cmple_ps (lo[v], d), _mm_cmple_ps (d, hi[v]));
            leaving |= _mm_movemask_ps (_mm_or_ps (stalled, crossed));
        }

        if (leaving != 0)
            break;

        for (int v = 0; v < vectors; ++v)
            l[v] = stepped[v];

        storeLanes<0, count> (stepped[0], values, i);

        if constexpr (vectors > 1)
            storeLanes<4, count> (stepped[1], values, i);
    }

    for (int v = 0; v < vectors; ++v)
        _mm_store_ps (level + 4 * v, l[v]);

    for (int e = 0; e < count; ++e)
        lanes[e].level = level[e];

    return i;
}
#else
// Scalar form of the same.
template <int count>
int Adsr::stepUntilLeaving (Lane* lanes, int start, int numSamples) noexcept
{
    for (int e = 0; e < count; ++e)
        if (lanes[e].throughNext)
            return start;

    if (fillUntimed<count> (lanes, start, numSamples))
        return numSamples;

    float level[count], target[count], factor[count], centre[count], lower[count], upper[count];
    float* values[count];
    bool timed[count];

    for (int e = 0; e < count; ++e)
    {
        level[e] = lanes[e].level;
        target[e] = lanes[e].target;
        factor[e] = lanes[e].factor;
        centre[e] = lanes[e].centre;
        lower[e] = lanes[e].lower;
        upper[e] = lanes[e].upper;
        values[e] = lanes[e].values;
        timed[e] = lanes[e].timed;
    }

    int i = start;

    for (; i < numSamples; ++i)
    {
        float stepped[count];
        bool leaves = false;

#pragma GCC unroll 5
        for (int e = 0; e < count; ++e)
        {
            stepped[e] = level[e] + (target[e] - level[e]) * factor[e];
            const float d = stepped[e] - centre[e];
            leaves |= (timed[e] && stepped[e] == level[e]) || (lower[e] <= d && d <= upper[e]);
        }

        if (leaves)
            break;

#pragma GCC unroll 5
        for (int e = 0; e < count; ++e)
        {
            level[e] = stepped[e];
            values[e][i] = stepped[e];
        }
    }

    for (int e = 0; e < count; ++e)
        lanes[e].level = level[e];

    return i;
}

#endif

// Each step is the expression of next() with the stage's target and factor read once: the
// owner changes neither within a call. Runs in which no lane is flagged are stepped side by
// side; on a flagged sample each lane takes that sample on its own, the flagged ones through
// next() itself, after which their lanes are set up again.
template <int count>
void Adsr::stepLanes (Adsr* const* envelopes, float* const* values, int* idleAfter,
                      int numSamples) noexcept
{
    Lane lanes[count];

    for (int e = 0; e < count; ++e)
    {
        idleAfter[e] = envelopes[e]->isIdle() ? 0 : numSamples;
        lanes[e] = laneFor (*envelopes[e], values[e]);
    }

    for (int i = stepUntilLeaving<count> (lanes, 0, numSamples); i < numSamples;
         i = stepUntilLeaving<count> (lanes, i + 1, numSamples))
    {
        for (int e = 0; e < count; ++e)
        {
            Lane& lane = lanes[e];
            const float stepped = lane.level + (lane.target - lane.level) * lane.factor;
            const float d = stepped - lane.centre;

            const bool flagged = lane.throughNext || (lane.timed && stepped == lane.level) ||
                                 (lane.lower <= d && d <= lane.upper);

            if (!flagged)
            {
                lane.level = stepped;
                lane.values[i] = stepped;
                continue;
            }

            Adsr& envelope = *lane.envelope;

            if (lane.timed)
                envelope.level = lane.level;

            lane.values[i] = envelope.next();

            if (envelope.stage == Idle)
                idleAfter[e] = std::min (idleAfter[e], i);

            lane = laneFor (envelope, lane.values);
        }
    }

    for (int e = 0; e < count; ++e)
        if (lanes[e].timed)
            lanes[e].envelope->level = lanes[e].level;
}

int Adsr::nextBlock (float* values, int numSamples) noexcept
{
    Adsr* self = this;
    int idleAfter = 0;
    stepLanes<1> (&self, &values, &idleAfter, std::max (numSamples, 0));
    return idleAfter;
}

void Adsr::nextBlocks (Adsr* const* envelopes, float* const* values, int* idleAfter, int count,
                       int numSamples) noexcept
{
    numSamples = std::max (numSamples, 0);

    // Groups of up to five: a voice's four operator envelopes and its pitch envelope.
    while (count > 0)
    {
        const int group = std::min (count, 5);

        switch (group)
        {
            case 1:
                stepLanes<1> (envelopes, values, idleAfter, numSamples);
                break;
            case 2:
                stepLanes<2> (envelopes, values, idleAfter, numSamples);
                break;
            case 3:
                stepLanes<3> (envelopes, values, idleAfter, numSamples);
                break;
            case 4:
                stepLanes<4> (envelopes, values, idleAfter, numSamples);
                break;
            default:
                stepLanes<5> (envelopes, values, idleAfter, numSamples);
                break;
        }

        envelopes += group;
        values += group;
        idleAfter += group;
        count -= group;
    }
}

} // namespace fm
