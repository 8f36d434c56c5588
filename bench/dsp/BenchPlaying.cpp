// What the player's touch costs the voices: 16 voices side by side for one second at 48 kHz
// (algorithm "2: 4 > 3 > 2 > 1", mod wheel up), plain, and with pressure deepening the vibrato
// and every voice gliding from note to note (a legato change of note every 0.1 s, each gliding
// for 50 ms), so that the pitch is formed once more in every chunk.

#include "engine/Voice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kVoices = 16;
constexpr int kHostBlock = 512;

template <bool playing>
void SixteenVoicesPlaying (benchmark::State& state)
{
    std::vector<fm::Voice> voices ((size_t) kVoices);

    for (int i = 0; i < kVoices; ++i)
    {
        auto& v = voices[(size_t) i];
        v.params.algorithm = 1;
        v.params.ops[1].coarse = 2.0f;
        v.params.ops[2].coarse = 3.0f;
        v.loadEnvelopeSettings();
        v.modDepthTarget = 1.0f;
        v.pressureDepthTarget = playing ? 0.6f : 0.0f;
        v.prepare (kRate);
    }

    std::array<float, kHostBlock> mix {};
    std::vector<std::array<float, kHostBlock>> out ((size_t) kVoices);
    std::array<fm::Voice*, kVoices> pointers {};
    std::array<float*, kVoices> outs {};
    std::array<int, kVoices> produced {};

    for (int i = 0; i < kVoices; ++i)
    {
        pointers[(size_t) i] = &voices[(size_t) i];
        outs[(size_t) i] = out[(size_t) i].data();
    }

    long total = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < kVoices; ++i)
            voices[(size_t) i].noteOn (48 + 3 * i, 0.8f);

        long nextChange = 0;
        bool up = true; // the notes move up and down in turn

        for (long done = 0; done < (long) kRate; done += kHostBlock)
        {
            if (playing && done >= nextChange)
            {
                for (int i = 0; i < kVoices; ++i)
                {
                    auto& v = voices[(size_t) i];
                    v.changeNote (v.noteFrequency * (up ? 1.12f : 0.9f), 0.05f);
                }

                up = !up;
                nextChange += 4800;
            }

            fm::Voice::renderBlocks (pointers.data(), outs.data(), produced.data(), kVoices,
                                     kHostBlock);
            std::fill (mix.begin(), mix.end(), 0.0f);

            for (int v = 0; v < kVoices; ++v)
                for (int i = 0; i < produced[(size_t) v]; ++i)
                    mix[(size_t) i] += out[(size_t) v][(size_t) i];

            benchmark::DoNotOptimize (mix.data());
        }

        total += (long) kRate * kVoices;
    }

    state.SetItemsProcessed (total);
    state.counters["per_voice_sample"] = benchmark::Counter (
        (double) total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

double fastest (const std::vector<double>& values)
{
    return *std::min_element (values.begin(), values.end());
}
} // namespace

BENCHMARK (SixteenVoicesPlaying<false>)
    ->Name ("SixteenVoicesPlaying/plain")
    ->Unit (benchmark::kMillisecond)
    ->ComputeStatistics ("min", fastest);
BENCHMARK (SixteenVoicesPlaying<true>)
    ->Name ("SixteenVoicesPlaying/pressure-and-glides")
    ->Unit (benchmark::kMillisecond)
    ->ComputeStatistics ("min", fastest);
