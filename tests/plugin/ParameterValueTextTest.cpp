#include "engine/ParameterTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

// What a host shows for a parameter's value and what it makes of a typed one,
// through the processor's own parameters (the way a host asks).
namespace
{
juce::RangedAudioParameter& parameter (ProcessorHarness& h, const char* id)
{
    auto* p = h.processor->getApvts().getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}
} // namespace

TEST (ParameterValueText, ShowsEachValueInItsUnit)
{
    struct Case
    {
        const char* id;
        float plainValue;
        const char* text;
    };

    const Case cases[] = {
        { "op1_attack", 0.173f, "173 ms" }, // seconds under one second in milliseconds
        { "op1_attack", 0.001f, "1 ms" },
        { "op1_release", 1.0f, "1.0 s" },
        { "op1_release", 1.255f, "1.255 s" }, // every step of 1 ms shows
        { "pitch_decay", 5.0f, "5.0 s" },
        { "dly_time", 250.0f, "250 ms" },
        { "dly_time", 1000.0f, "1.0 s" },
        { "filter_cutoff", 18000.0f, "18.0 kHz" }, // hertz from 1000 in kilohertz
        { "filter_cutoff", 1234.0f, "1.234 kHz" },
        { "filter_cutoff", 999.0f, "999 Hz" },
        { "filter_cutoff", 20.0f, "20 Hz" },
        { "lfo_rate", 5.0f, "5.00 Hz" },
        { "cho_rate", 0.05f, "0.05 Hz" },
        { "op2_level", 0.7f, "70%" },
        { "dly_fdbk", 0.95f, "95%" },
        { "macro_body", 0.5f, "50%" },
        { "master", 1.0f, "0.00 dB" },
        { "master", 0.8f, "-1.94 dB" },
        { "master", 0.01f, "-40.00 dB" },
        { "master", 0.0f, "-inf dB" },
        { "pitch_depth", 12.0f, "+12.0 st" }, // a range around zero shows its sign
        { "pitch_depth", -24.0f, "-24.0 st" },
        { "pitch_depth", 0.0f, "0.0 st" },
        { "bend_range", 2.0f, "2.0 st" },
        { "op3_fine", -3.5f, "-3.5 cents" },
        { "op3_fine", 100.0f, "+100.0 cents" },
        { "op1_coarse", 1.0f, "1.00" }, // a ratio has no unit
        { "filter_reso", 0.71f, "0.71" },
        { "algorithm", 3.0f, "4: 4 > 3 > 1, 2" }, // choices by name
        { "op4_wave", 3.0f, "Saw" },
        { "filter_type", 1.0f, "Lowpass" },
    };

    ProcessorHarness h;

    for (const auto& c : cases)
    {
        auto& p = parameter (h, c.id);
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.plainValue), 1024), c.text)
            << c.id << " at " << c.plainValue;
    }

    // A host with little room gets the start of the text.
    auto& cutoff = parameter (h, "filter_cutoff");
    EXPECT_EQ (cutoff.getText (cutoff.convertTo0to1 (18000.0f), 4), "18.0");
}

TEST (ParameterValueText, ReadsTypedValuesWithOrWithoutAUnit)
{
    struct Case
    {
        const char* id;
        const char* text;
        float plainValue; // after the parameter's snapping
    };

    const Case cases[] = {
        { "op1_attack", "173 ms", 0.173f },
        { "op1_attack", "0.25", 0.25f }, // a bare number is in the label's unit, seconds
        { "op1_attack", "2 s", 2.0f },
        { "op1_attack", " 40MS ", 0.04f },
        { "dly_time", "0.5 s", 500.0f },
        { "dly_time", "120", 120.0f },
        { "filter_cutoff", "2.5 kHz", 2500.0f },
        { "filter_cutoff", "440 Hz", 440.0f },
        { "filter_cutoff", "440", 440.0f },
        { "op1_level", "35%", 0.35f },
        { "op1_level", "35", 0.35f },
        { "master", "-6.0 dB", 0.5f },
        { "master", "0 dB", 1.0f },
        { "master", "-inf dB", 0.0f },
        { "master", "+20 dB", 1.0f }, // beyond the range: clamped
        { "pitch_depth", "+7 st", 7.0f },
        { "pitch_depth", "-12", -12.0f },
        { "op2_fine", "-3.5 cents", -3.5f },
        { "op1_coarse", "2.5", 2.5f },
        { "algorithm", "4: 4 > 3 > 1, 2", 3.0f },
        { "algorithm", "10", 9.0f }, // the start of a choice's name
        { "filter_type", "highpass", 2.0f },
        { "filter_type", "High", 2.0f },
        { "lfo_wave", "square", 0.0f }, // no such choice: the default
    };

    ProcessorHarness h;

    for (const auto& c : cases)
    {
        auto& p = parameter (h, c.id);
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.plainValue, 1e-4f)
            << c.id << " typed as '" << c.text << "'";
    }
}

// Every step a host can set reads back from its own text: the text shows
// enough digits to tell each step from its neighbours.
TEST (ParameterValueText, EveryStepReadsBackFromItsText)
{
    ProcessorHarness h;

    for (const auto& row : params::kParameterTable)
    {
        auto& p = parameter (h, row.id);
        const auto& range = p.getNormalisableRange();
        const int steps = (int) std::lround ((range.end - range.start) / range.interval);
        int mismatches = 0;

        for (int k = 0; k <= steps && mismatches < 3; ++k)
        {
            const float value = range.snapToLegalValue (range.start + (float) k * range.interval);

            const auto text = p.getText (p.convertTo0to1 (value), 1024);
            const float back = p.convertFrom0to1 (p.getValueForText (text));

            if (std::abs (back - value) > range.interval * 0.25f)
            {
                ++mismatches;
                ADD_FAILURE() << row.id << ": " << value << " shows as '" << text
                              << "', which reads back as " << back;
            }
        }
    }
}
