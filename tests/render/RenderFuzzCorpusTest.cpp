// Replays the renderer fuzz targets' seed corpus and every input a fuzzer has
// reported (fuzz/regressions/<target>/) through the same checks the targets
// run, so the normal and the sanitizer test builds keep guarding against them.
#include "reliability/AssertionCatcher.h"
#include "render/RenderInputChecks.h"
#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

namespace
{
struct Target
{
    const char* name;
    std::string (*check) (const void*, size_t);
};

const Target kTargets[] = {
    { "render_midi", rendercheck::checkMidiData },
    { "render_preset", rendercheck::checkPresetFileData },
};

} // namespace

TEST (RenderFuzzCorpus, EverySeedAndEveryReportedInputPassesItsCheck)
{
    for (const auto& target : kTargets)
    {
        const auto seeds = fuzzInputsOf (target.name, "corpus");
        EXPECT_GE (seeds.size(), 4) << target.name << " has too few seeds";

        auto inputs = seeds;
        inputs.addArray (fuzzInputsOf (target.name, "regressions"));

        for (const auto& file : inputs)
        {
            reliability::ScopedAssertionCatcher assertions;
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
            const auto name = file.getRelativePathFrom (juce::File (VELMORA_FUZZ_DIR));
            EXPECT_EQ (target.check (bytes.getData(), bytes.getSize()), "")
                << target.name << ": " << name;
            EXPECT_EQ (assertions.count(), 0) << target.name << ": " << name;
        }
    }
}

// As the preset file target runs them: every input, in either order, on one
// processor reset before each.
TEST (RenderFuzzCorpus, OneReusedProcessorGivesEveryPresetFileTheSameVerdict)
{
    auto inputs = fuzzInputsOf ("render_preset", "corpus");
    inputs.addArray (fuzzInputsOf ("render_preset", "regressions"));
    std::unique_ptr<reliability::ReusedProcessor> reused;

    for (bool backwards : { false, true })
    {
        for (int i = 0; i < inputs.size(); ++i)
        {
            const auto& file = inputs.getReference (backwards ? inputs.size() - 1 - i : i);
            reliability::ScopedAssertionCatcher assertions;
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
            EXPECT_EQ (
                rendercheck::checkPresetFileDataReusing (bytes.getData(), bytes.getSize(), &reused),
                "")
                << file.getFileName();
            EXPECT_EQ (assertions.count(), 0) << file.getFileName();
        }
    }

    EXPECT_NE (reused, nullptr);
}
