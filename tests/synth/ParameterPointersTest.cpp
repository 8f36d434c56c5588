// The processor's one set of raw parameter values: every row of the table
// resolves to the parameter tree's own value, and the voices read through it.

#include "synth/ParameterPointers.h"
#include "plugin/PluginProcessor.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

TEST (ParameterPointers, EveryTableRowPointsAtTheTreesLiveValue)
{
    TempDataFolder dataFolder;
    FmSynthAudioProcessor processor;
    const auto& pointers = processor.getParameterPointers();

    for (int i = 0; i < params::kNumParameters; ++i)
    {
        const char* id = params::kParameterTable[(size_t) i].id;
        auto* live = processor.getApvts().getRawParameterValue (id);
        ASSERT_NE (live, nullptr) << id;
        EXPECT_EQ (pointers.atRow (i), live) << id;
        EXPECT_EQ (pointers.get (id), live) << id;

        // A change through the host's parameter shows through the pointer.
        auto* parameter = processor.getApvts().getParameter (id);
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.1f : 0.9f);
        EXPECT_EQ (pointers.get (id)->load(), parameter->convertFrom0to1 (parameter->getValue()))
            << id;
    }
}
