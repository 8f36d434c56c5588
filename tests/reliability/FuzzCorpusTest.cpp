// Replays the fuzz targets' seed corpus and every input a fuzzer has reported
// (fuzz/regressions/<target>/) through the same checks the targets run, so the
// normal and the sanitizer test builds keep guarding against them.
#include "engine/ParameterTable.h"
#include "reliability/AssertionCatcher.h"
#include "reliability/InputChecks.h"
#include "reliability/SeedItems.h"
#include "reliability/TuningChecks.h"
#include "support/FuzzInputs.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
// The processor is null, or the one processor all inputs of a target reuse.
using Check = std::function<std::string (const juce::File& dataFolder, const juce::MemoryBlock&,
                                         reliability::ReusedProcessor*)>;

struct Target
{
    const char* name;
    Check check;
    bool usesProcessor = true;
};

const Target kTargets[] = {
    { "state_blob",
      [] (const juce::File&, const juce::MemoryBlock& b, reliability::ReusedProcessor* p)
      { return reliability::checkStateBlob (b.getData(), b.getSize(), p); } },
    { "state_xml",
      [] (const juce::File&, const juce::MemoryBlock& b, reliability::ReusedProcessor* p)
      { return reliability::checkStateXml (b.getData(), b.getSize(), p); } },
    { "user_preset",
      [] (const juce::File& folder, const juce::MemoryBlock& b, reliability::ReusedProcessor* p)
      { return reliability::checkUserPresetFile (folder, b.getData(), b.getSize(), p); } },
    { "favorites",
      [] (const juce::File& folder, const juce::MemoryBlock& b, reliability::ReusedProcessor* p)
      { return reliability::checkFavoritesFile (folder, b.getData(), b.getSize(), p); } },
    { "tuning",
      [] (const juce::File&, const juce::MemoryBlock& b, reliability::ReusedProcessor*)
      {
          return reliability::checkTuningInput (static_cast<const std::uint8_t*> (b.getData()),
                                                b.getSize());
      },
      false },
};

} // namespace

TEST (FuzzCorpus, EverySeedAndEveryReportedInputPassesItsCheck)
{
    for (const auto& target : kTargets)
    {
        const auto seeds = fuzzInputsOf (target.name, "corpus");
        EXPECT_FALSE (seeds.isEmpty()) << target.name << " has no seeds";

        auto inputs = seeds;
        inputs.addArray (fuzzInputsOf (target.name, "regressions"));

        for (const auto& file : inputs)
        {
            TempDataFolder folder;
            reliability::ScopedAssertionCatcher assertions (
                reliability::ScopedAssertionCatcher::Input::malformed);
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
            const auto name = file.getRelativePathFrom (juce::File (VELMORA_FUZZ_DIR));
            EXPECT_EQ (target.check (folder.get(), bytes, nullptr), "")
                << target.name << ": " << name;
            EXPECT_EQ (assertions.count(), 0) << target.name << ": " << name;
        }
    }
}

// As the fuzz targets run them: one processor for all inputs of a target,
// reset before each, in one data folder. Every input, in either order, gets
// the verdict a new processor gives it, and every reset is complete.
TEST (FuzzCorpus, OneReusedProcessorGivesEveryInputTheSameVerdict)
{
    for (const auto& target : kTargets)
    {
        if (!target.usesProcessor)
            continue;

        auto inputs = fuzzInputsOf (target.name, "corpus");
        inputs.addArray (fuzzInputsOf (target.name, "regressions"));
        TempDataFolder folder;
        reliability::ReusedProcessor reused;

        for (bool backwards : { false, true })
        {
            for (int i = 0; i < inputs.size(); ++i)
            {
                const auto& file = inputs.getReference (backwards ? inputs.size() - 1 - i : i);
                reliability::ScopedAssertionCatcher assertions (
                    reliability::ScopedAssertionCatcher::Input::malformed);
                juce::MemoryBlock bytes;
                ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
                const auto name = file.getRelativePathFrom (juce::File (VELMORA_FUZZ_DIR));
                EXPECT_EQ (target.check (folder.get(), bytes, &reused), "")
                    << target.name << ": " << name;
            }
        }

        EXPECT_EQ (reused.reset(), "") << target.name;
    }
}

TEST (FuzzCorpus, StateSeedsAreValidStates)
{
    // The state seeds must be restorable blobs, or the state fuzzers would
    // start from nothing but the binary wrapper's rejections.
    TempDataFolder folder;

    for (const auto& file : fuzzInputsOf ("state_blob", "corpus"))
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        ASSERT_NE (xml, nullptr) << file.getFileName();
        EXPECT_TRUE (xml->hasTagName ("FmSynth")) << file.getFileName();
        int parameters = 0;

        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            parameters += child != nullptr ? 1 : 0;

        EXPECT_EQ (parameters, params::kNumParameters) << file.getFileName();
    }
}

// Each state seed restores with the items its name lists (a High quality, a
// tuning, the A/B comparison, MIDI mappings, a user preset), or the fuzzers
// would never start from states that hold them.
TEST (FuzzCorpus, StateSeedsRestoreWithTheItemsTheirNamesList)
{
    TempDataFolder folder;
    // The user preset the seed generator saves before it selects it.
    folder.writePreset ("Bell Copy.velmora", "VelmoraPreset 1\nalgorithm=4\n");
    int withItems = 0;

    for (const auto& file : fuzzInputsOf ("state_blob", "corpus"))
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        const auto name = file.getFileNameWithoutExtension();
        EXPECT_EQ (reliability::checkSeedRestores (bytes, name), "") << name;
        withItems += name.contains ("tuning") ? 1 : 0;
    }

    EXPECT_GT (withItems, 0) << "no seed carries a tuning";
}
