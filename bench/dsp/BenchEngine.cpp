// Cost of the FM voice per voice-sample: the straightforward per-sample evaluation of the tests
// (engine/ReferenceVoice.h), the engine's render() and its renderBlock(), for each waveform,
// and 16 voices for one second at 48 kHz.
//
// The voice: four operators of one waveform, algorithm "2: 4 > 3 > 2 > 1", mod wheel up so that
// the vibrato moves every sample, default envelopes. With restart:1 the note restarts every half
// second, so the envelopes spend their time in attack and decay, where they step every sample;
// with restart:0 it is held and sits in its sustain.

#include "engine/MathKernels.h"
#include "engine/ReferenceVoice.h"
#include "engine/Voice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr long kRestartEvery = 24000;

fm::Voice makeVoice (int wave, int note = 60)
{
    fm::Voice v;

    for (auto& op : v.params.ops)
        op.wave = wave;

    v.params.ops[1].coarse = 2.0f;
    v.params.ops[2].coarse = 3.0f;
    v.params.ops[2].fine = 5.0f;
    v.params.algorithm = 1;
    v.loadEnvelopeSettings();
    v.modDepthTarget = 1.0f;
    v.prepare (kRate);
    v.noteOn (note, 0.8f);
    return v;
}

void setCounters (benchmark::State& state, long voiceSamples)
{
    state.SetItemsProcessed (voiceSamples);
    // Seconds per voice-sample; printed with its SI prefix, e.g. "35.2ns".
    state.counters["per_voice_sample"] = benchmark::Counter (
        (double) voiceSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Renders one voice in blocks of kBlock through `renderInto`.
template <typename RenderInto>
void runOneVoice (benchmark::State& state, RenderInto renderInto)
{
    auto v = makeVoice ((int) state.range (0));
    const bool restart = state.range (1) != 0;
    std::array<float, kBlock> out {};
    long sinceStart = 0, total = 0;

    for (auto _ : state)
    {
        renderInto (v, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();

        sinceStart += kBlock;
        total += kBlock;

        if (restart && sinceStart >= kRestartEvery)
        {
            v.noteOn (60, 0.8f);
            sinceStart = 0;
        }
    }

    setCounters (state, total);
}

void Reference (benchmark::State& state)
{
    runOneVoice (state,
                 [] (fm::Voice& v, float* out)
                 {
                     for (int i = 0; i < kBlock; ++i)
                         out[i] = reference::render (v);
                 });
}

void Render (benchmark::State& state)
{
    runOneVoice (state,
                 [] (fm::Voice& v, float* out)
                 {
                     for (int i = 0; i < kBlock; ++i)
                         out[i] = v.render();
                 });
}

void RenderBlock (benchmark::State& state)
{
    runOneVoice (state, [] (fm::Voice& v, float* out) { v.renderBlock (out, kBlock); });
}

// How the 16 voices are rendered: the reference sample by sample, each voice's renderBlock, or
// all of them through renderBlocks (side by side), as the synthesiser does.
enum class Rendering
{
    reference,
    oneByOne,
    sideBySide
};

// 16 voices for one second at 48 kHz, summed the way the voice adapter adds them into a host
// buffer of 512 samples. One iteration is one second of audio, so its wall time is the share
// of one core the voices need (core_percent).
template <Rendering rendering>
void SixteenVoicesOneSecond (benchmark::State& state)
{
    constexpr int kVoices = 16;
    constexpr int kHostBlock = 512;
    const long samples = (long) kRate;

    std::vector<fm::Voice> voices;

    for (int i = 0; i < kVoices; ++i)
        voices.push_back (makeVoice (fm::kSine, 48 + 3 * i));

    std::array<float, kHostBlock> mix {};
    std::vector<std::array<float, kHostBlock>> voiceOut ((size_t) kVoices);
    std::array<fm::Voice*, kVoices> voicePointers {};
    std::array<float*, kVoices> outPointers {};
    std::array<int, kVoices> produced {};

    for (int i = 0; i < kVoices; ++i)
    {
        voicePointers[(size_t) i] = &voices[(size_t) i];
        outPointers[(size_t) i] = voiceOut[(size_t) i].data();
    }

    long total = 0;
    const auto started = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        for (int i = 0; i < kVoices; ++i)
            voices[(size_t) i].noteOn (48 + 3 * i, 0.8f);

        for (long done = 0; done < samples; done += kHostBlock)
        {
            const int n = (int) std::min<long> (kHostBlock, samples - done);
            std::fill (mix.begin(), mix.begin() + n, 0.0f);

            if constexpr (rendering == Rendering::sideBySide)
                fm::Voice::renderBlocks (voicePointers.data(), outPointers.data(), produced.data(),
                                         kVoices, n);

            for (int v = 0; v < kVoices; ++v)
            {
                auto& voice = voices[(size_t) v];
                float* out = outPointers[(size_t) v];
                int k = produced[(size_t) v];

                if constexpr (rendering == Rendering::reference)
                    for (k = 0; k < n; ++k)
                        out[k] = reference::render (voice);
                else if constexpr (rendering == Rendering::oneByOne)
                    k = voice.renderBlock (out, n);

                for (int i = 0; i < k; ++i)
                    mix[(size_t) i] += out[i];
            }

            benchmark::DoNotOptimize (mix.data());
            benchmark::ClobberMemory();
        }

        total += samples * kVoices;
    }

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    setCounters (state, total);
    state.counters["core_percent"] = 100.0 * elapsed.count() / (double) state.iterations();
}

// The same with a given build of the kernels (and of the voice's loops, which follow them)
// instead of the one chosen at run time.
template <fm::math::KernelLevel level>
const fm::math::Kernels* buildOf()
{
    return fm::math::kernelsFor (level);
}

template <Rendering rendering, const fm::math::Kernels* (*build)()>
void SixteenVoicesWithKernels (benchmark::State& state)
{
    const auto* kernels = build();

    if (kernels == nullptr)
        return state.SkipWithError ("this processor cannot run these kernels");

    const auto& chosen = fm::math::kernels();
    fm::math::useKernels (*kernels);
    SixteenVoicesOneSecond<rendering> (state);
    fm::math::useKernels (chosen);
}

void waveArgs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "wave", "restart" });

    for (const int wave : { fm::kSine, fm::kTriangle, fm::kSquare, fm::kSaw })
        b->Args ({ wave, 1 });

    b->Args ({ fm::kSine, 0 });
}

// With --benchmark_repetitions, also report the fastest repetition: on a shared machine the
// minimum is the figure least disturbed by other work.
double fastest (const std::vector<double>& values)
{
    return *std::min_element (values.begin(), values.end());
}

void waveBenchmark (benchmark::internal::Benchmark* b)
{
    waveArgs (b);
    b->ComputeStatistics ("min", fastest);
}

void secondBenchmark (benchmark::internal::Benchmark* b)
{
    b->Unit (benchmark::kMillisecond)->ComputeStatistics ("min", fastest);
}

} // namespace

BENCHMARK (Reference)->Apply (waveBenchmark);
BENCHMARK (Render)->Apply (waveBenchmark);
BENCHMARK (RenderBlock)->Apply (waveBenchmark);
BENCHMARK (SixteenVoicesOneSecond<Rendering::sideBySide>)
    ->Name ("SixteenVoicesOneSecond/renderBlocks")
    ->Apply (secondBenchmark);
BENCHMARK (SixteenVoicesWithKernels<Rendering::sideBySide, buildOf<fm::math::KernelLevel::avx512>>)
    ->Name ("SixteenVoicesOneSecond/renderBlocks/avx512-kernels")
    ->Apply (secondBenchmark);
BENCHMARK (SixteenVoicesWithKernels<Rendering::sideBySide, buildOf<fm::math::KernelLevel::avx2>>)
    ->Name ("SixteenVoicesOneSecond/renderBlocks/avx2-kernels")
    ->Apply (secondBenchmark);
BENCHMARK (
    SixteenVoicesWithKernels<Rendering::sideBySide, buildOf<fm::math::KernelLevel::baseline>>)
    ->Name ("SixteenVoicesOneSecond/renderBlocks/x86-64-v2-kernels")
    ->Apply (secondBenchmark);
BENCHMARK (SixteenVoicesOneSecond<Rendering::oneByOne>)
    ->Name ("SixteenVoicesOneSecond/renderBlock")
    ->Apply (secondBenchmark);
BENCHMARK (SixteenVoicesWithKernels<Rendering::oneByOne, buildOf<fm::math::KernelLevel::baseline>>)
    ->Name ("SixteenVoicesOneSecond/renderBlock/x86-64-v2-kernels")
    ->Apply (secondBenchmark);
BENCHMARK (SixteenVoicesOneSecond<Rendering::reference>)
    ->Name ("SixteenVoicesOneSecond/reference")
    ->Apply (secondBenchmark);
