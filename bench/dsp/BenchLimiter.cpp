// Cost of the output limiter per stereo frame at 48 kHz, in 512-frame blocks: a signal that
// stays under the threshold (the samples only compared), one that keeps it turning down (a
// sine at +12 dBFS, the knee's tanh on every rising sample and the gain on every sample), and
// the release after a loud burst.
#include "fx/FxTestSignal.h"
#include "fx/Limiter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int kBlockFrames = 512;
constexpr int kInputFrames = 48000;

std::vector<float> sineAt (float amplitude)
{
    std::vector<float> s ((size_t) kInputFrames);
    for (int i = 0; i < kInputFrames; ++i)
        s[(size_t) i] =
            amplitude * (float) std::sin (2.0 * 3.141592653589793 * 220.0 * i / 48000.0);
    return s;
}

void runLimiter (benchmark::State& state, const std::vector<float>& input)
{
    fx::Limiter limiter;
    limiter.prepare (48000.0);
    std::vector<float> left ((size_t) kBlockFrames), right ((size_t) kBlockFrames);
    int readIndex = 0;

    for (auto _ : state)
    {
        for (int n = 0; n < kBlockFrames; ++n)
        {
            left[(size_t) n] = input[(size_t) readIndex];
            right[(size_t) n] = 0.9f * input[(size_t) readIndex];
            if (++readIndex == kInputFrames)
                readIndex = 0;
        }
        limiter.process (left.data(), right.data(), kBlockFrames);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (std::int64_t (state.iterations()) * kBlockFrames);
    state.counters["per_stereo_frame"] =
        benchmark::Counter (double (kBlockFrames), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void LimiterBelowThreshold (benchmark::State& state)
{
    runLimiter (state, fxtest::Noise (0x2468u, 0.85f).take ((size_t) kInputFrames));
}

void LimiterTurningDown (benchmark::State& state)
{
    runLimiter (state, sineAt (4.0f));
}

void LimiterReleasing (benchmark::State& state)
{
    // A tenth of a second at +12 dBFS, then quiet: most blocks release.
    auto input = sineAt (0.3f);
    for (int i = 0; i < 4800; ++i)
        input[(size_t) i] *= 13.3f;
    runLimiter (state, input);
}
} // namespace

BENCHMARK (LimiterBelowThreshold);
BENCHMARK (LimiterTurningDown);
BENCHMARK (LimiterReleasing);
