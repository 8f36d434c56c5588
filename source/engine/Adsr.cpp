#include "engine/Adsr.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#if defined(__x86_64__)
#include "engine/X86Intrinsics.h"
#endif

namespace fm
{
namespace
{
// The four-lane vectors the envelopes are stepped in, side by side.
#define VELMORA_KERNEL_LANES 4
#include "engine/MathKernelsLanes.inl"
} // namespace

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

// Sets up the track of an envelope's current stage. A timed track must flag every sample on
// which next() would leave the stage (flagging more would only be slower): its step stalls, or
// lower <= stepped - centre <= upper, the stage's threshold test in one form, exact for every
// float (infinities included; a NaN fails every comparison in both forms):
//   Attack:  stepped >= 0.999                 as  0.999 <= stepped <= +inf
//   Decay:   abs (stepped - sustain) < 0.001  as  up (-0.001) <= stepped - sustain <= down (0.001)
//   Release: stepped <= 0.001                 as  -inf <= stepped <= 0.001
// where up and down are the neighbouring floats towards 0, and stepped - 0 is stepped itself.
// A flagged sample is taken through next() itself. The untimed tracks keep the empty range
// [+inf, -inf], which no step is in; only the timed ones have lower <= upper.
Adsr::Track Adsr::trackFor (Adsr& e, float* values) noexcept
{
    Track track { &e, values, e.level, 0.0f, 0.0f, 0.0f, kInfinity, -kInfinity, true, false };

    switch (e.stage)
    {
        case Attack:
            track.target = 1.0f;
            track.factor = e.stepFactor (e.attack);
            track.lower = 0.999f;
            track.upper = kInfinity;
            break;

        case Decay:
            track.target = e.sustain;
            track.factor = e.stepFactor (e.decay);
            track.centre = e.sustain;
            track.lower = std::nextafter (-0.001f, 0.0f);
            track.upper = std::nextafter (0.001f, 0.0f);
            break;

        case Release:
            track.target = 0.0f;
            track.factor = e.stepFactor (e.release);
            track.lower = -kInfinity;
            track.upper = 0.001f;
            break;

        case Sustain:
            // A held sustain steps from its value with factor 0, which returns the value
            // itself; one that ends now, or is not finite, goes through next().
            track.timed = false;
            track.level = track.target = e.sustain;
            track.throughNext = !(e.sustain > 0.001f && std::isfinite (e.sustain));
            break;

        default: // Idle, or no stage at all: next() returns 0 and changes nothing
            track.timed = false;
            track.level = track.target = 0.0f;
            break;
    }

    return track;
}

// With every track in Sustain (held, finite) or Idle, each step is level + (level - level) × 0,
// the level itself, until the end of the chunk: the values are filled without stepping.
template <int count>
bool Adsr::fillUntimed (const Track* tracks, int start, int numSamples) noexcept
{
    for (int e = 0; e < count; ++e)
        if (tracks[e].timed)
            return false;

    for (int e = 0; e < count; ++e)
        std::fill (tracks[e].values + start, tracks[e].values + numSamples, tracks[e].level);

    return true;
}

namespace
{
// Samples stepped between two tests in stepUntilLeaving, and in the groups that step again
// the samples of a long group that fails.
constexpr int kLongGroup = 32;
constexpr int kShortGroup = 4;

// Whether a step from `level` to `stepped` leaves the stage, for one track (T = float, a
// nonzero int) or four side by side (T = Float4, a lane mask): it stalls in a timed stage (one
// whose range is not empty), or lower <= stepped - centre <= upper.
template <typename T>
auto leavesStage (T stepped, T level, T centre, T lower, T upper) noexcept
{
    const T d = stepped - centre;
    return ((stepped == level) & (lower <= upper)) | ((lower <= d) & (d <= upper));
}

// One sample of the tracks first .. first + 3 (those below count), lanes of a vector.
template <int first, int count>
void storeLanes (Float4 v, float* const* values, int i) noexcept
{
    for (int j = 0; j < 4 && first + j < count; ++j)
        values[first + j][i] = v[j];
}

// Four samples s0 .. s3 of the tracks first .. first + 3 (those below count), transposed into
// four consecutive values of each track's row.
template <int first, int count>
void storeFourSamples (Float4 s0, Float4 s1, Float4 s2, Float4 s3, float* const* values,
                       int i) noexcept
{
    if constexpr (first < count)
        storeTransposed<(count - first < 4 ? count - first : 4)> (s0, s1, s2, s3, values + first,
                                                                  i);
}
} // namespace

// Steps all tracks side by side from sample `start` up to the first sample that some track flags
// (or numSamples), and returns that sample's index; the flagged sample itself is not taken.
// Four tracks per vector of the lane layer, one in each lane: the vector operations are the
// scalar ones lane by lane, with the same IEEE results; the unused lanes hold 0 and are never
// flagged.
//
// The samples go in groups. A group is stepped and its values written to the rows (transposed,
// four samples at a time), then tested as a whole. The test passes only if no step of the
// group can be flagged:
// - no stall: a step that stalls leaves a level equal to the one it started from (a zero of
//   either sign for a zero), from which the same step gives an equal level again, so a stall
//   within the group makes its last two steps equal;
// - no step in [lower, upper] after subtracting the centre. Subtracting a constant keeps the
//   order of the values, so none is when the largest, minus the centre, is below lower or the
//   smallest above upper. A NaN step is followed by NaN steps only, and never flagged; lesser
//   and greater return their second operand if either is NaN, so folding the later steps into
//   the earlier ones as the first operand leaves the NaN ones out. (With an infinite centre
//   nothing is in the range.)
// The test can also fail without a flagged step (one step right across the range). The samples
// of a long group that fails are stepped again in short groups, those of a short group that
// fails one at a time with the exact test, like the last samples of the chunk. Values written
// past the returned sample do not last: the caller steps every later sample again.
template <int count>
int Adsr::stepUntilLeaving (Track* tracks, int start, int numSamples) noexcept
{
    for (int e = 0; e < count; ++e)
        if (tracks[e].throughNext)
            return start;

    if (fillUntimed<count> (tracks, start, numSamples))
        return numSamples;

    static_assert (count >= 1 && count <= 12, "three vectors of four lanes at most");
    constexpr int vectors = (count + 3) / 4;

    // One field of the tracks first .. first + 3, `padding` in those from count on.
    const auto gather = [tracks] (int first, float Track::*field, float padding)
    {
        const auto at = [&] (int e) { return e < count ? tracks[e].*field : padding; };
        return Float4 { at (first), at (first + 1), at (first + 2), at (first + 3) };
    };

    float* values[count];
    Float4 l[vectors], t[vectors], f[vectors], c[vectors], lo[vectors], hi[vectors];
    FloatMask4 m[vectors];

    for (int e = 0; e < count; ++e)
        values[e] = tracks[e].values;

    for (int v = 0; v < vectors; ++v)
    {
        l[v] = gather (4 * v, &Track::level, 0.0f);
        t[v] = gather (4 * v, &Track::target, 0.0f);
        f[v] = gather (4 * v, &Track::factor, 0.0f);
        c[v] = gather (4 * v, &Track::centre, 0.0f);
        lo[v] = gather (4 * v, &Track::lower, kInfinity);
        hi[v] = gather (4 * v, &Track::upper, -kInfinity);
        m[v] = lo[v] <= hi[v]; // the timed tracks: their range is not empty
    }

    const auto step = [&] (Float4 from, int v) { return stepTowards (from, t[v], f[v]); };

    // Hands the levels reached back to the tracks.
    const auto finish = [&] (int reached)
    {
        for (int e = 0; e < count; ++e)
            tracks[e].level = l[e / 4][e % 4];

        return reached;
    };

    int i = start;

    // Steps the group of `size` samples from i, writing its values; keeps them, and returns
    // true, if the group passes the test.
    const auto group = [&] (auto size)
    {
        constexpr int samples = decltype (size)::value;
        // Zeroed only because GCC cannot see that the first step sets the extremes.
        Float4 from[vectors], smallest[vectors] {}, largest[vectors] {}, beforeLast[vectors] {};

        for (int v = 0; v < vectors; ++v)
            from[v] = l[v];

        for (int k = 0; k < samples; k += 4)
        {
            Float4 s0[vectors], s1[vectors], s2[vectors], s3[vectors];

            for (int v = 0; v < vectors; ++v)
            {
                s0[v] = step (from[v], v);
                s1[v] = step (s0[v], v);
                s2[v] = step (s1[v], v);
                s3[v] = step (s2[v], v);
                from[v] = s3[v];
                beforeLast[v] = s2[v];
            }

            storeFourSamples<0, count> (s0[0], s1[0], s2[0], s3[0], values, i + k);

            if constexpr (vectors > 1)
                storeFourSamples<4, count> (s0[1], s1[1], s2[1], s3[1], values, i + k);
            if constexpr (vectors > 2)
                storeFourSamples<8, count> (s0[2], s1[2], s2[2], s3[2], values, i + k);

            for (int v = 0; v < vectors; ++v)
            {
                const Float4 low = lesser (lesser (s3[v], s2[v]), lesser (s1[v], s0[v]));
                const Float4 high = greater (greater (s3[v], s2[v]), greater (s1[v], s0[v]));
                smallest[v] = k == 0 ? low : lesser (low, smallest[v]);
                largest[v] = k == 0 ? high : greater (high, largest[v]);
            }
        }

        FloatMask4 maybeLeaving {};

        for (int v = 0; v < vectors; ++v)
        {
            const FloatMask4 reaches = (lo[v] <= largest[v] - c[v]) & (smallest[v] - c[v] <= hi[v]);
            const FloatMask4 stalled = (from[v] == beforeLast[v]) & m[v];
            maybeLeaving |= reaches | stalled;
        }

        if (anyLane (maybeLeaving))
            return false;

        for (int v = 0; v < vectors; ++v)
            l[v] = from[v];

        return true;
    };

    constexpr std::integral_constant<int, kLongGroup> longGroup {};
    constexpr std::integral_constant<int, kShortGroup> shortGroup {};

    while (i < numSamples)
    {
        if (i + kLongGroup <= numSamples && group (longGroup))
        {
            i += kLongGroup;
            continue;
        }

        // A long group that failed, or the last samples of the chunk.
        for (const int end = std::min (i + kLongGroup, numSamples); i < end;)
        {
            if (i + kShortGroup <= end && group (shortGroup))
            {
                i += kShortGroup;
                continue;
            }

            for (const int stop = std::min (i + kShortGroup, end); i < stop; ++i)
            {
                Float4 stepped[vectors];
                FloatMask4 leaving {};

                for (int v = 0; v < vectors; ++v)
                {
                    stepped[v] = step (l[v], v);
                    leaving |= leavesStage (stepped[v], l[v], c[v], lo[v], hi[v]);
                }

                if (anyLane (leaving))
                    return finish (i);

                for (int v = 0; v < vectors; ++v)
                    l[v] = stepped[v];

                storeLanes<0, count> (stepped[0], values, i);

                if constexpr (vectors > 1)
                    storeLanes<4, count> (stepped[1], values, i);
                if constexpr (vectors > 2)
                    storeLanes<8, count> (stepped[2], values, i);
            }
        }
    }

    return finish (i);
}

// Each step is the expression of next() with the stage's target and factor read once: the
// owner changes neither within a call. Stretches in which no track is flagged are stepped side
// by side; on a flagged sample each track takes that sample on its own, the flagged ones through
// next() itself, after which their tracks are set up again.
template <int count>
void Adsr::stepTracks (Adsr* const* envelopes, float* const* values, int* idleAfter,
                       int numSamples) noexcept
{
    Track tracks[count];

    for (int e = 0; e < count; ++e)
    {
        idleAfter[e] = envelopes[e]->isIdle() ? 0 : numSamples;
        tracks[e] = trackFor (*envelopes[e], values[e]);
    }

    for (int i = stepUntilLeaving<count> (tracks, 0, numSamples); i < numSamples;
         i = stepUntilLeaving<count> (tracks, i + 1, numSamples))
    {
        for (int e = 0; e < count; ++e)
        {
            Track& track = tracks[e];
            const float stepped = stepTowards (track.level, track.target, track.factor);
            const bool flagged =
                track.throughNext ||
                leavesStage (stepped, track.level, track.centre, track.lower, track.upper) != 0;

            if (!flagged)
            {
                track.level = stepped;
                track.values[i] = stepped;
                continue;
            }

            Adsr& envelope = *track.envelope;

            if (track.timed)
                envelope.level = track.level;

            track.values[i] = envelope.next();

            if (envelope.stage == Idle)
                idleAfter[e] = std::min (idleAfter[e], i);

            track = trackFor (envelope, track.values);
        }
    }

    for (int e = 0; e < count; ++e)
        if (tracks[e].timed)
            tracks[e].envelope->level = tracks[e].level;
}

int Adsr::nextBlock (float* values, int numSamples) noexcept
{
    Adsr* self = this;
    int idleAfter = 0;
    stepTracks<1> (&self, &values, &idleAfter, std::max (numSamples, 0));
    return idleAfter;
}

void Adsr::nextBlocks (Adsr* const* envelopes, float* const* values, int* idleAfter, int count,
                       int numSamples) noexcept
{
    numSamples = std::max (numSamples, 0);

    // Groups of at most kMaxSideBySide, of about equal size: ten envelopes (two voices) go in
    // one group, fifteen as eight and seven rather than ten and five.
    while (count > 0)
    {
        const int groups = (count + kMaxSideBySide - 1) / kMaxSideBySide;
        const int group = groups == 1 ? count : (count + groups - 1) / groups;

        static constexpr auto kSteppers =
            steppers (std::make_integer_sequence<int, kMaxSideBySide> {});
        kSteppers[(size_t) (group - 1)](envelopes, values, idleAfter, numSamples);

        envelopes += group;
        values += group;
        idleAfter += group;
        count -= group;
    }
}

} // namespace fm
