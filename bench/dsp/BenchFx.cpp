// Cost of the effects per stereo frame at 48 kHz with chorus, delay and reverb all mixed
// in: the whole bus frame by frame and a block at a time, the plain transcription from the
// tests beside them, and each stage alone (frame by frame) for the breakdown. Blocks of
// 512 frames, with setParams once per block as the processor does.
#include "fx/FxBus.h"
#include "fx/FxReference.h"
#include "fx/FxTestSignal.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

constexpr std::size_t kBlockFrames = 512;
constexpr std::size_t kInputFrames = 48000; // one second

using fxtest::allEffectsMixedIn;

std::vector<float> noise (std::uint32_t seed, std::size_t count)
{
    return fxtest::Noise (seed, 0.3f).take (count);
}

template <typename Process>
void runBlocks (benchmark::State& state, fx::FxBus& bus, const fx::FxParams& params,
                Process process)
{
    // A second of varied input, read round-robin, so the lines never settle on silence.
    const std::vector<float> inL = noise (0x1234567u, kInputFrames);
    const std::vector<float> inR = noise (0x7654321u, kInputFrames);
    std::vector<float> outL (kBlockFrames), outR (kBlockFrames);
    std::size_t readIndex = 0;

    for (auto _ : state)
    {
        bus.setParams (params);
        for (std::size_t n = 0; n < kBlockFrames; ++n)
        {
            float l = inL[readIndex];
            float r = inR[readIndex];
            if (++readIndex == kInputFrames)
                readIndex = 0;
            process (l, r);
            outL[n] = l;
            outR[n] = r;
        }
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (std::int64_t (state.iterations()) * std::int64_t (kBlockFrames));
    // Seconds per stereo frame; the console shows it with an SI prefix, e.g. "40n" = 40 ns.
    state.counters["per_stereo_frame"] =
        benchmark::Counter (double (kBlockFrames), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

fx::FxBus preparedBus (const fx::FxParams& params)
{
    fx::FxBus bus;
    bus.prepare (48000.0);
    bus.setParams (params);
    bus.reset();
    return bus;
}

void FxBusProcess (benchmark::State& state)
{
    const fx::FxParams params = allEffectsMixedIn();
    fx::FxBus bus = preparedBus (params);
    runBlocks (state, bus, params, [&] (float& l, float& r) { bus.process (l, r); });
}

// The plain transcription the tests hold the bus to, for comparison.
void FxReferenceProcess (benchmark::State& state)
{
    const fx::FxParams params = allEffectsMixedIn();
    fx::FxBus bus = preparedBus (params); // only for runBlocks' setParams
    fxref::Bus ref;
    ref.prepare (48000.0);
    ref.setParams (params);
    ref.reset();
    runBlocks (state, bus, params, [&] (float& l, float& r) { ref.process (l, r); });
}

// The block form of the bus: same output, one call per block.
void FxBusProcessBlock (benchmark::State& state)
{
    const fx::FxParams params = allEffectsMixedIn();
    fx::FxBus bus = preparedBus (params);
    const std::vector<float> inL = noise (0x1234567u, kInputFrames);
    const std::vector<float> inR = noise (0x7654321u, kInputFrames);
    std::vector<float> left (kBlockFrames), right (kBlockFrames);
    std::size_t readIndex = 0;

    for (auto _ : state)
    {
        bus.setParams (params);
        for (std::size_t n = 0; n < kBlockFrames; ++n)
        {
            left[n] = inL[readIndex];
            right[n] = inR[readIndex];
            if (++readIndex == kInputFrames)
                readIndex = 0;
        }
        bus.process (left.data(), right.data(), int (kBlockFrames));
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (std::int64_t (state.iterations()) * std::int64_t (kBlockFrames));
    state.counters["per_stereo_frame"] =
        benchmark::Counter (double (kBlockFrames), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void FxChorusOnly (benchmark::State& state)
{
    const fx::FxParams params = allEffectsMixedIn();
    fx::FxBus bus = preparedBus (params);
    runBlocks (state, bus, params, [&] (float& l, float& r) { bus.chorus.process (l, r); });
}

void FxDelayOnly (benchmark::State& state)
{
    const fx::FxParams params = allEffectsMixedIn();
    fx::FxBus bus = preparedBus (params);
    runBlocks (state, bus, params, [&] (float& l, float& r) { bus.delay.process (l, r); });
}

void FxReverbOnly (benchmark::State& state)
{
    const fx::FxParams params = allEffectsMixedIn();
    fx::FxBus bus = preparedBus (params);
    runBlocks (state, bus, params, [&] (float& l, float& r) { bus.reverb.process (l, r); });
}

} // namespace

BENCHMARK (FxBusProcess);
BENCHMARK (FxBusProcessBlock);
BENCHMARK (FxReferenceProcess);
BENCHMARK (FxChorusOnly);
BENCHMARK (FxDelayOnly);
BENCHMARK (FxReverbOnly);
