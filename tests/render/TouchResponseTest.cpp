// How the touch reshapes a sound, measured on renders: the electric pianos brighten with
// velocity (spectral centroid at velocity 40 against 120), the preset that keeps the plain
// velocity scaling does not, and a patch of carriers only gets louder without changing timbre.
#include "Measurements.h"
#include "RenderTestSupport.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace rendertest;

namespace
{
constexpr double kRate = 48000.0;

juce::AudioBuffer<float> noteAt (int preset, int velocity,
                                 const std::vector<std::pair<juce::String, float>>& params = {})
{
    return renderDirectly (preset, params, { { 60, velocity, 0.0, 0.8 } }, kRate, 512, 2,
                           (int) kRate);
}

double centroid (const juce::AudioBuffer<float>& audio)
{
    return render::spectralCentroidHz (audio, kRate, 0, (juce::int64) (0.4 * kRate));
}

int presetNamed (const char* name)
{
    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        if (juce::String (presets::kFactoryPresets[(size_t) i].name) == name)
            return i;

    return -1;
}
} // namespace

TEST (TouchResponse, ElectricPianosBrightenWithVelocity)
{
    struct Case
    {
        const char* preset;
        double minRatio, maxRatio; // centroid at velocity 120 over the one at 40
    };

    const Case cases[] = {
        { "Wurlitzer", 1.2, 10.0 },  { "Vintage EP", 1.2, 10.0 }, { "Suitcase EP", 1.2, 10.0 },
        { "Dyno Piano", 1.2, 10.0 }, { "Dusty Keys", 1.2, 10.0 }, { "Mellow Keys", 1.2, 10.0 },
        { "DX Rhodes", 0.99, 1.01 }, // kept as given: velocity scales its output only
    };

    for (const auto& c : cases)
    {
        const int index = presetNamed (c.preset);
        ASSERT_GE (index, 0) << c.preset;
        const double soft = centroid (noteAt (index, 40));
        const double hard = centroid (noteAt (index, 120));
        std::cout << c.preset << ": centroid " << juce::roundToInt (soft) << " Hz at velocity 40, "
                  << juce::roundToInt (hard) << " Hz at 120 (x" << hard / soft << ")\n";
        EXPECT_GE (hard / soft, c.minRatio) << c.preset;
        EXPECT_LE (hard / soft, c.maxRatio) << c.preset;
    }
}

TEST (TouchResponse, CarriersWithSensitivityGetLouderWithoutChangingTimbre)
{
    // Four carriers at different ratios, full sensitivity on each, the limiter far away.
    const std::vector<std::pair<juce::String, float>> params {
        { "algorithm", 0 },    { "op2_coarse", 2 },   { "op3_coarse", 3 },
        { "op4_coarse", 5 },   { "op1_velocity", 1 }, { "op2_velocity", 1 },
        { "op3_velocity", 1 }, { "op4_velocity", 1 }, { "master", 0.1f },
    };

    const auto soft = noteAt (-1, 40, params);
    const auto hard = noteAt (-1, 120, params);
    const auto end = (juce::int64) (0.4 * kRate);

    EXPECT_NEAR (centroid (hard) / centroid (soft), 1.0, 0.005);

    // The output's own velocity scaling and the operators' levels: (120 / 40)^2, 19.1 dB.
    const double louder = render::rmsDb (hard, 0, end) - render::rmsDb (soft, 0, end);
    EXPECT_NEAR (louder, 20.0 * std::log10 (9.0), 0.2);
}
