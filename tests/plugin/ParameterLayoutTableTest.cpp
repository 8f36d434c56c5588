/*
 * Walks the parameter table and the host's parameter list side by side, matching them by index, so
 * a row moved in only one of them fails. It shows that the two agree, not that the table's values
 * are right.
 */
#include "engine/ParameterTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// The host sees exactly the table: same order, ranges, steps, skews, defaults
// and choices.
TEST (ParameterLayout, HostParametersAreTheTableRowByRow)
{
    ProcessorHarness h;
    const auto& hostParams = h.processor->getParameters();
    // The host may have more parameters than the table has rows; it must not have fewer, since the
    // loop indexes its list by row.
    ASSERT_GE (hostParams.size(), params::kNumParameters);

    for (int i = 0; i < params::kNumParameters; ++i)
    {
        const auto& row = params::kParameterTable[(size_t) i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (hostParams[i]);
        ASSERT_NE (p, nullptr) << row.id;
        EXPECT_EQ (p->paramID, row.id);
        EXPECT_EQ (p->getName (100), row.name);

        const auto& range = p->getNormalisableRange();
        // Compared exactly, without tolerance: the range must carry the very floats of the row.
        EXPECT_EQ (range.start, row.start) << row.id;
        EXPECT_EQ (range.end, row.end) << row.id;
        EXPECT_EQ (range.interval, row.interval) << row.id;
        EXPECT_EQ (range.skew, row.skew) << row.id;
        // The host reads a default through the step (0.707 shows as 0.71).
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()),
                         range.snapToLegalValue (row.defaultValue))
            << row.id;

        if (row.type == params::ValueType::choice)
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
            ASSERT_NE (choice, nullptr) << row.id;
            // Stops before the loop below could read past the shorter of the two choice lists.
            ASSERT_EQ (choice->choices.size(), row.numChoices) << row.id;

            for (int k = 0; k < row.numChoices; ++k)
                EXPECT_EQ (choice->choices[k], row.choices[k]) << row.id;
        }
    }
}
