#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

class VelmoraSynthesiser;

// The voices of the High quality mode run at one of a few multiples of the host
// rate, chosen per note at its start (and raised by a legato change to a higher
// note, see FmVoice): the higher the note, the higher the rate, because the
// sidebands of an FM operator chain reach further above a high note than the 4x
// rate can hold, and what folds back there cannot be filtered out afterwards.
// Each rate has its own group: an output buffer at its rate, a delay at that
// rate and a JUCE half-band IIR decimator into the host rate; the delays bring
// every group to the same whole number of host samples, so the groups sum
// aligned and the host sees one latency.
class VoiceRateGroups
{
public:
    static constexpr int kNumGroups = 3;
    static constexpr std::array<int, kNumGroups> kFactors { 4, 8, 16 };

    // The rate multiple for a note of this fundamental frequency (Hz).
    static int factorForFrequency (double frequencyHz) noexcept;

    VoiceRateGroups();
    ~VoiceRateGroups();

    // Sets up the buffers for blocks of up to maxBlockSize host samples
    // (allocates: not on the audio thread) and clears every filter state.
    void prepare (int maxBlockSize);

    // Clears the filter states and delays.
    void reset() noexcept;

    // The latency every group is aligned to, in host samples.
    int getLatencySamples() const noexcept { return latency; }

    // Renders the voices of synth for host samples [0, numSamples) of midi, each
    // group at its rate, and writes the decimated, aligned sum to out.
    void render (VelmoraSynthesiser& synth, const juce::MidiBuffer& midi, float* out,
                 int numSamples) noexcept;

private:
    struct Group
    {
        int factor = 1;
        std::unique_ptr<juce::dsp::Oversampling<float>> decimator;
        int alignSamples = 0;     // delay at the group's rate before decimation
        std::vector<float> high;  // one block at the group's rate
        std::vector<float> low;   // the same block decimated
        std::vector<float> delay; // aligning ring buffer, latency - group latency long
        size_t delayPos = 0;
        bool awake = false;  // the decimator runs
        int idleSamples = 0; // host samples since a voice last sounded here
    };

    void delayHigh (Group& g, int numSamples) noexcept;

    std::array<Group, kNumGroups> groups;
    std::vector<float> silence;
    int blockSize = 0;
    int latency = 0;
};
