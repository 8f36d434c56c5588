#include "fx/FxBus.h"

#include "engine/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fx
{

namespace
{
// Below the low bound gives the low bound; otherwise the smaller of value and high bound.
float limit (float value, float low, float high)
{
    if (value < low)
        return low;
    return std::min (value, high);
}
// The value held within the range of the parameter it comes from; the rows are
// looked up at compile time, so an unknown identifier does not build.
float limitTo (float value, const params::ParameterRow& row)
{
    return limit (value, row.start, row.end);
}

constexpr const auto& kChoRate = params::parameterRow ("cho_rate");
constexpr const auto& kChoDepth = params::parameterRow ("cho_depth");
constexpr const auto& kChoMix = params::parameterRow ("cho_mix");
constexpr const auto& kDlyTime = params::parameterRow ("dly_time");
constexpr const auto& kDlyFeedback = params::parameterRow ("dly_fdbk");
constexpr const auto& kDlyMix = params::parameterRow ("dly_mix");
constexpr const auto& kRevMix = params::parameterRow ("rev_mix");
constexpr const auto& kRevSize = params::parameterRow ("rev_size");
constexpr const auto& kRevDamp = params::parameterRow ("rev_damp");

bool isPositiveZero (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits == 0;
}

// Whether data[from, from + count) holds only +0 (bit patterns all 0).
bool allPositiveZero (const float* data, int count) noexcept
{
    std::uint32_t any = 0;

    for (int i = 0; i < count; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, data + i, sizeof bits);
        any |= bits;
    }

    return any == 0;
}

// Whether the last `count` slots written before `end` in a circular line hold only +0.
bool writtenRangeIsZero (const float* data, int size, int end, int count) noexcept
{
    count = std::min (count, size);
    int start = end - count;

    if (start < 0)
        start += size;

    if (start + count <= size)
        return allPositiveZero (data + start, count);

    return allPositiveZero (data + start, size - start) &&
           allPositiveZero (data, count - (size - start));
}

bool within (float value, float low, float high) noexcept
{
    return value >= low && value <= high; // false for NaN
}

// A write position after `frames` single steps with wrap to 0 at `size`.
int advanced (int index, int frames, int size) noexcept
{
    return size > 0 ? (int) (((long long) index + frames) % size) : index;
}

// value += (target - value) × k for each of `frames` frames. Once a step leaves the value
// unchanged it stays unchanged, so the rest of the run is skipped.
void glideFor (float& value, float target, float k, int frames) noexcept
{
    for (int n = 0; n < frames; ++n)
    {
        const float next = value + (target - value) * k;

        if (next == value && isPositiveZero (next) == isPositiveZero (value))
            return;

        value = next;
    }
}
double plainPhaseStep (double phase, double step) noexcept
{
    phase += step;
    return phase >= 1.0 ? phase - 1.0 : phase;
}

} // namespace

// `frames` steps of phase += step, less 1 once the sum reaches 1, to the same bits as the
// plain loop. Within one binade [2^(k-1), 2^k) below 1 every double is a multiple of the same
// ulp u, and when step is below 2^(k-1) each rounded sum adds the same multiple d of u: the
// exact step rounded to a multiple of u, unless it lies halfway between two, when rounding to
// even makes d alternate. So while the sums stay inside the binade, j steps add exactly j·d.
// The step that leaves the binade, and every step while no such run applies, are taken plainly.
double advancePhase (double phase, double step, int frames) noexcept
{
    while (frames > 0)
    {
        int k = 0;
        const double mantissa = std::frexp (phase, &k);
        const bool usable = phase > 0.0 && k <= 0 && k > -1000 && mantissa >= 0.5 && step > 0.0 &&
                            step < std::ldexp (1.0, k - 1);

        if (usable)
        {
            const double ulp = std::ldexp (1.0, k - 53);
            const double d = (phase + step) - phase;
            const double next = phase + ulp;
            const bool noTie = next < std::ldexp (1.0, k) && (next + step) - next == d;

            if (noTie && d > 0.0)
            {
                // In units of the ulp: all integers below 2^53, so exact.
                const auto x = (long long) (phase / ulp);
                const auto dUnits = (long long) (d / ulp);
                const long long limit = (1LL << 53) - 1;
                const long long runs = std::min ((long long) frames, (limit - x) / dUnits);

                if (runs > 0)
                {
                    phase = (double) (x + runs * dUnits) * ulp;
                    frames -= (int) runs;
                    continue;
                }
            }
        }

        phase = plainPhaseStep (phase, step);
        --frames;
    }

    return phase;
}

template <typename Visit>
void FxBus::forEachLine (Visit visit)
{
    visit (0, chorus.bufferL.data(), chorus.bufferSize, chorus.writeIndex);
    visit (1, chorus.bufferR.data(), chorus.bufferSize, chorus.writeIndex);
    visit (2, delay.bufferL.data(), delay.bufferSize, delay.writeIndex);
    visit (3, delay.bufferR.data(), delay.bufferSize, delay.writeIndex);

    int line = 4;

    for (Reverb::Channel* channel : { &reverb.leftChannel, &reverb.rightChannel })
    {
        for (auto& comb : channel->combs)
            visit (line++, comb.buffer.data(), comb.bufferSize, comb.writeIndex);

        for (auto& allpass : channel->allpasses)
            visit (line++, allpass.buffer.data(), allpass.bufferSize, allpass.writeIndex);
    }
}

void FxBus::markAllLinesClear()
{
    forEachLine ([this] (int line, const float*, int size, int)
                 { zeroWrites[(size_t) line] = size; });
}

void FxBus::countZeroWrites (int numFrames)
{
    forEachLine (
        [this, numFrames] (int line, const float* data, int size, int writeIndex)
        {
            int& count = zeroWrites[(size_t) line];
            count = writtenRangeIsZero (data, size, writeIndex, numFrames)
                        ? std::min (count + std::min (numFrames, size), size)
                        : 0;
        });
}

bool FxBus::isSilent() const noexcept
{
    auto* self = const_cast<FxBus*> (this);
    bool clear = true;
    self->forEachLine ([&] (int line, const float*, int size, int)
                       { clear = clear && zeroWrites[(size_t) line] >= size; });

    if (!clear)
        return false;

    for (const Reverb::Channel* channel : { &reverb.leftChannel, &reverb.rightChannel })
        for (const auto& comb : channel->combs)
            if (!isPositiveZero (comb.store) || !within (comb.damp, 0.0f, 1.0f) ||
                !within (comb.feedback, 0.0f, 1.0f))
                return false;

    // The values that scale +0 samples must keep them +0: mixes, feedback and damping within
    // 0..1, and finite read positions.
    return within (chorus.mix, 0.0f, 1.0f) && within (chorus.mixTarget, 0.0f, 1.0f) &&
           std::isfinite (chorus.rate) && std::isfinite (chorus.rateTarget) &&
           std::isfinite (chorus.depth) && std::isfinite (chorus.depthTarget) &&
           within (delay.mix, 0.0f, 1.0f) && within (delay.mixTarget, 0.0f, 1.0f) &&
           within (delay.feedback, 0.0f, 1.0f) && within (delay.feedbackTarget, 0.0f, 1.0f) &&
           std::isfinite (delay.timeSamples) && std::isfinite (delay.timeTarget) &&
           within (reverb.mix, 0.0f, 1.0f) && within (reverb.mixTarget, 0.0f, 1.0f);
}

void FxBus::skipSilence (int numFrames) noexcept
{
    if (numFrames <= 0)
        return;

    // Chorus: the rate glides and drives the phase; once it has settled the phase steps by a
    // constant increment.
    int n = 0;

    for (; n < numFrames; ++n)
    {
        const float next = chorus.rate + (chorus.rateTarget - chorus.rate) * 0.001f;

        if (next == chorus.rate && isPositiveZero (next) == isPositiveZero (chorus.rate))
            break;

        chorus.rate = next;
        chorus.phase += chorus.rate / chorus.sampleRate;

        if (chorus.phase >= 1.0)
            chorus.phase -= 1.0;
    }

    chorus.phase = advancePhase (chorus.phase, chorus.rate / chorus.sampleRate, numFrames - n);
    glideFor (chorus.depth, chorus.depthTarget, 0.001f, numFrames);
    glideFor (chorus.mix, chorus.mixTarget, 0.001f, numFrames);
    chorus.writeIndex = advanced (chorus.writeIndex, numFrames, chorus.bufferSize);

    glideFor (delay.timeSamples, delay.timeTarget, 0.0005f, numFrames);
    glideFor (delay.feedback, delay.feedbackTarget, 0.001f, numFrames);
    glideFor (delay.mix, delay.mixTarget, 0.001f, numFrames);
    delay.writeIndex = advanced (delay.writeIndex, numFrames, delay.bufferSize);

    glideFor (reverb.mix, reverb.mixTarget, 0.001f, numFrames);

    for (Reverb::Channel* channel : { &reverb.leftChannel, &reverb.rightChannel })
    {
        for (auto& comb : channel->combs)
            comb.writeIndex = advanced (comb.writeIndex, numFrames, comb.bufferSize);

        for (auto& allpass : channel->allpasses)
            allpass.writeIndex = advanced (allpass.writeIndex, numFrames, allpass.bufferSize);
    }
}

void FxBus::prepare (double sampleRate)
{
    chorus.prepare (sampleRate);
    delay.prepare (sampleRate);
    // The reverb applies the same guard against rates of 0 or below itself.
    reverb.setSampleRate (sampleRate);
    reset();
}

bool FxBus::isPrepared() const noexcept
{
    return chorus.bufferSize > 0 && delay.bufferSize > 0 && reverb.leftChannel.isAllocated() &&
           reverb.rightChannel.isAllocated();
}

void FxBus::reset()
{
    chorus.reset();
    delay.reset();
    reverb.reset();
    markAllLinesClear();
}

void FxBus::setParams (const FxParams& params)
{
    chorus.rateTarget = limitTo (params.choRateHz, kChoRate);
    chorus.depthTarget = limitTo (params.choDepth, kChoDepth);
    chorus.mixTarget = limitTo (params.choMix, kChoMix);

    const float seconds = limitTo (params.dlyTimeMs, kDlyTime) * 0.001f;
    delay.timeTarget = float (delay.sampleRate) * seconds;
    delay.feedbackTarget = limitTo (params.dlyFeedback, kDlyFeedback);
    delay.mixTarget = limitTo (params.dlyMix, kDlyMix);

    reverb.mixTarget = limitTo (params.revMix, kRevMix);
    const float size = limitTo (params.revSize, kRevSize);
    const float damping = limitTo (params.revDamp, kRevDamp);
    if (size != reverb.size || damping != reverb.damping)
    {
        reverb.size = size;
        reverb.damping = damping;
        reverb.applySize();
    }
}

void FxBus::process (float& left, float& right)
{
    float l = left;
    float r = right;
    process (&l, &r, 1);
    left = l;
    right = r;
}

void FxBus::process (float* left, float* right, int numFrames)
{
    // Stage after stage over chunks of frames: each stage sees the same inputs as in the
    // per-frame chain, because a stage's output for a frame depends only on its own state
    // and on that frame's input.
    constexpr int kChunk = 64;
    float monoRight[kChunk];
    for (int start = 0; start < numFrames; start += kChunk)
    {
        const int count = std::min (kChunk, numFrames - start);
        float* const l = left + start;
        float* r = monoRight;
        if (right != nullptr)
            r = right + start;
        else
            std::copy (l, l + count, monoRight);
        const bool silentInput = allPositiveZero (l, count) && allPositiveZero (r, count);
        chorus.process (l, r, count);
        delay.process (l, r, count);
        reverb.process (l, r, count);

        if (silentInput)
            countZeroWrites (count);
        else
            zeroWrites.fill (0);
    }
}

} // namespace fx
