// Cost of stepping envelopes through their timed stages with Adsr::nextBlocks, per
// envelope-sample: the five envelopes of one voice (pitch and four operators), and those of two
// voices in one call.
//
// Every envelope restarts every 24000 samples at 48 kHz, in runs of 64 samples as a voice
// renders them. With the voice's default times (attack 0.01 s, decay 0.1 s) they spend the
// whole time in attack and decay, so every sample is a one-pole step. The times differ a little
// from envelope to envelope, so that their stage changes fall on different samples.

#include "engine/Adsr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kRun = 64;
constexpr long kRestartEvery = 24000;
constexpr int kMaxEnvelopes = 10;

void NextBlocks (benchmark::State& state)
{
    const int count = (int) state.range (0);
    std::array<fm::Adsr, kMaxEnvelopes> envelopes;
    std::array<fm::Adsr*, kMaxEnvelopes> pointers {};
    std::array<std::array<float, kRun>, kMaxEnvelopes> values {};
    std::array<float*, kMaxEnvelopes> outputs {};
    std::array<int, kMaxEnvelopes> idleAfter {};

    for (int e = 0; e < count; ++e)
    {
        auto& envelope = envelopes[(size_t) e];
        const float spread = 1.0f + 0.03f * (float) e;
        envelope.sampleRate = kRate;
        envelope.attack = 0.01f * spread;
        envelope.decay = 0.1f * spread;
        // Every fifth one is a pitch envelope, which decays towards 0.
        envelope.sustain = e % 5 == 0 ? 0.0f : 0.7f;
        envelope.release = 0.2f;
        envelope.noteOn();
        pointers[(size_t) e] = &envelope;
        outputs[(size_t) e] = values[(size_t) e].data();
    }

    long sinceStart = 0, total = 0;

    for (auto _ : state)
    {
        fm::Adsr::nextBlocks (pointers.data(), outputs.data(), idleAfter.data(), count, kRun);
        benchmark::DoNotOptimize (values.data());
        benchmark::ClobberMemory();

        sinceStart += kRun;
        total += kRun;

        if (sinceStart >= kRestartEvery)
        {
            for (int e = 0; e < count; ++e)
                envelopes[(size_t) e].noteOn();

            sinceStart = 0;
        }
    }

    state.SetItemsProcessed (total * count);
    // Seconds per envelope-sample; printed with its SI prefix, e.g. "1.20ns".
    state.counters["per_envelope_sample"] = benchmark::Counter (
        (double) (total * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// With --benchmark_repetitions, also report the fastest repetition: on a shared machine the
// minimum is the figure least disturbed by other work.
double fastest (const std::vector<double>& values)
{
    return *std::min_element (values.begin(), values.end());
}

} // namespace

BENCHMARK (NextBlocks)
    ->Name ("Envelopes/nextBlocks")
    ->ArgName ("envelopes")
    ->Arg (5)
    ->Arg (10)
    ->ComputeStatistics ("min", fastest);
