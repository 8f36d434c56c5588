// Effects that were never prepared have no delay lines. A host may still run audio through
// them: each stage must return at once with the audio unchanged, every mix at full wet.
#include "fx/FxBus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{

// A sawtooth that repeats every 97 samples and runs from -scale through 0 at i = 48 to +scale at i
// = 96.
std::vector<float> ramp (int n, float scale)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = scale * (float) (i % 97 - 48) / 48.0f;
    return v;
}

// The sizes are compared first, so memcmp never reads past the shorter vector. Comparing bytes
// also tells -0 from +0.
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

fx::FxParams fullyWet()
{
    fx::FxParams p;
    p.choMix = 1.0f;
    p.choDepth = 1.0f;
    p.dlyMix = 1.0f;
    p.dlyFeedback = 0.9f;
    p.revMix = 1.0f;
    return p;
}

struct Case
{
    const char* name;
    std::function<void (float* left, float* right, int frames)> run;
};

TEST (UnpreparedEffects, EveryStagePassesTheAudioThroughUnchanged)
{
    fx::Chorus chorus;
    // Current values and targets are set together, so the stages start at full wet; with the
    // target alone, a glide from a dry mix could hide a fault in the early frames.
    chorus.mix = chorus.mixTarget = 1.0f;
    chorus.depth = chorus.depthTarget = 1.0f;
    chorus.rate = chorus.rateTarget = 2.0f;
    fx::Delay delay;
    delay.mix = delay.mixTarget = 1.0f;
    delay.timeSamples = delay.timeTarget = 100.0f;
    fx::Reverb reverb;
    reverb.mix = reverb.mixTarget = 1.0f;
    fx::FxBus bus;
    bus.setParams (fullyWet());
    // The mono case has its own bus, so it does not inherit anything from the stereo runs.
    fx::FxBus monoBus;
    monoBus.setParams (fullyWet());

    // The lambdas hold references to the effects above, and the frame and block cases share an
    // object, so they run one after another on the same state.
    const Case cases[] = {
        { "chorus block", [&] (float* l, float* r, int n) { chorus.process (l, r, n); } },
        { "chorus frame",
          [&] (float* l, float* r, int n)
          {
              for (int i = 0; i < n; ++i)
                  chorus.process (l[i], r[i]);
          } },
        { "delay", [&] (float* l, float* r, int n) { delay.process (l, r, n); } },
        { "reverb", [&] (float* l, float* r, int n) { reverb.process (l, r, n); } },
        { "bus stereo", [&] (float* l, float* r, int n) { bus.process (l, r, n); } },
        { "bus frame",
          [&] (float* l, float* r, int n)
          {
              for (int i = 0; i < n; ++i)
                  bus.process (l[i], r[i]);
          } },
        { "bus mono", [&] (float* l, float*, int n) { monoBus.process (l, nullptr, n); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The channels differ in sign and level, so swapping them or copying one over the other
        // would be noticed.
        auto left = ramp (1000, 0.5f), right = ramp (1000, -0.25f);
        const auto inLeft = left, inRight = right;
        c.run (left.data(), right.data(), (int) left.size());
        EXPECT_TRUE (sameBits (left, inLeft));
        EXPECT_TRUE (sameBits (right, inRight));
    }

    // The wet signal of an unallocated reverb channel is silence.
    fx::Reverb::Channel channel;
    EXPECT_FALSE (channel.isAllocated());
    const auto input = ramp (300, 1.0f);
    // Filled with ones so that the channel has to write the zeros; leaving the output array alone
    // would fail.
    std::vector<float> wet (input.size(), 1.0f);
    channel.process (input.data(), wet.data(), (int) input.size());
    EXPECT_TRUE (sameBits (wet, std::vector<float> (input.size(), 0.0f)));
}

// Preparing later gives a bus that works exactly like one prepared from the start.
TEST (UnpreparedEffects, PreparingAfterwardsGivesTheUsualBus)
{
    fx::FxBus late, early;
    early.prepare (48000.0);
    early.setParams (fullyWet());
    early.reset();
    late.setParams (fullyWet());

    // Running audio before prepare() must leave nothing behind that changes the later output.
    auto scratchL = ramp (512, 0.5f), scratchR = ramp (512, 0.5f);
    late.process (scratchL.data(), scratchR.data(), 512);
    late.prepare (48000.0);
    // Parameters are set again and then reset, the same order as for the early bus, so both begin
    // from the same point.
    late.setParams (fullyWet());
    late.reset();

    auto aL = ramp (4096, 0.5f), aR = ramp (4096, -0.5f);
    auto bL = aL, bR = aR;
    early.process (aL.data(), aR.data(), 4096);
    late.process (bL.data(), bR.data(), 4096);
    EXPECT_TRUE (sameBits (aL, bL));
    EXPECT_TRUE (sameBits (aR, bR));
    // Two buses that both passed the audio through would also agree, so the output must differ
    // from the input.
    EXPECT_FALSE (sameBits (aL, ramp (4096, 0.5f))); // the effects are really on
}

} // namespace
