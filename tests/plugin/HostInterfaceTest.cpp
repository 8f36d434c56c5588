/*
 * Drives the processor the way a plug-in wrapper does and checks what the host gets back. One test
 * offers bus layouts, first as a query and then as a real change. Two others attach a listener and
 * compare what it heard with the parameters' own values, for LV2 and for the remaining wrapper
 * types used here. The last follows a VST3 program change into the edit history and back out by
 * undo. The wrapper type has to be in place before a processor is constructed, so those three
 * tests build theirs through one helper.
 */
#include "plugin/PluginProcessor.h"
#include "support/SavedState.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
using Set = juce::AudioChannelSet;

// An empty array gives a layout with no bus at all on that side, which differs from one bus
// holding a disabled channel set; the cases below use both.
juce::AudioProcessor::BusesLayout layoutOf (juce::Array<Set> inputs, juce::Array<Set> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = inputs;
    layout.outputBuses = outputs;
    return layout;
}

// Records the last value each parameter reported to the processor's listeners,
// the way a plug-in wrapper hears about it.
struct ReportedValues : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // A second report for the same index overwrites the first, so the size of the map counts
        // distinct parameters and not calls.
        values[index] = value;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> values;
};

// The base class constructor picks up the pending wrapper type, so it must be set before
// make_unique runs. Putting it back to undefined afterwards keeps a processor built later from
// inheriting this type.
std::unique_ptr<FmSynthAudioProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<FmSynthAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Equal sizes plus a hit for each index mean that no parameter was left out. The ASSERT macros
// return from this helper only, so a failure here marks the test as failed while the calling test
// runs on.
void expectEveryParameterReported (const FmSynthAudioProcessor& processor,
                                   const ReportedValues& heard)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (heard.values.size(), (size_t) parameters.size());

    for (auto* p : parameters)
    {
        const auto it = heard.values.find (p->getParameterIndex());
        ASSERT_NE (it, heard.values.end()) << p->getName (64);
        EXPECT_EQ (it->second, p->getValue()) << p->getName (64);
    }
}
} // namespace

TEST (HostInterface, OutputsAreStereoOrMonoAndNothingElse)
{
    // Declared before the processor and so destroyed after it, which keeps the folder in place for
    // the processor's whole life. The other tests keep the same order.
    TempDataFolder data;
    FmSynthAudioProcessor processor;

    // Each row is one proposal to the same processor; the query must not depend on the rows before
    // it. A supported layout needs exactly one output bus, stereo or mono, and no input bus.
    const struct
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool supported;
    } cases[] = {
        { "stereo out", layoutOf ({}, { Set::stereo() }), true },
        { "mono out", layoutOf ({}, { Set::mono() }), true },
        { "64 discrete outs", layoutOf ({}, { Set::discreteChannels (64) }), false },
        { "5.1 out", layoutOf ({}, { Set::create5point1() }), false },
        { "quadraphonic out", layoutOf ({}, { Set::quadraphonic() }), false },
        { "output disabled", layoutOf ({}, { Set::disabled() }), false },
        { "no output bus", layoutOf ({}, {}), false },
        { "stereo in and out", layoutOf ({ Set::stereo() }, { Set::stereo() }), false },
        { "two stereo outs", layoutOf ({}, { Set::stereo(), Set::stereo() }), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (c.layout), c.supported) << c.what;

    // A host that asks for 64 channels is refused and keeps the stereo layout;
    // one that asks for mono gets it.
    EXPECT_FALSE (processor.setChannelLayoutOfBus (false, 0, Set::discreteChannels (64)));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (processor.setChannelLayoutOfBus (false, 0, Set::mono()));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);
}

TEST (HostInterface, AnLv2ProcessorReportsEveryValueWhenPreparedRestoredAndRecalled)
{
    TempDataFolder data;
    auto processor = makeProcessorFor (juce::AudioProcessor::wrapperType_LV2);
    processor->loadPreset (20);

    // The state is taken before the listener is attached, so restoring it further down brings back
    // values the processor already holds.
    juce::MemoryBlock state;
    processor->getStateInformation (state);

    ReportedValues heard;
    processor->addListener (&heard);

    processor->prepareToPlay (48000.0, 256);
    expectEveryParameterReported (*processor, heard);

    // A restore that moves nothing still reports every value.
    heard.values.clear();
    processor->setStateInformation (state.getData(), (int) state.getSize());
    expectEveryParameterReported (*processor, heard);

    // Without clearing, the entries from the previous step would satisfy the size check even if
    // this one reported nothing.
    heard.values.clear();
    processor->loadPreset (48);
    expectEveryParameterReported (*processor, heard);

    // The listener is declared after the processor and so dies first; it has to be detached before
    // that, or the processor would keep a pointer to a destroyed object.
    processor->removeListener (&heard);
}

TEST (HostInterface, OtherFormatsAreNotToldOfUnchangedValues)
{
    TempDataFolder data;

    for (auto type :
         { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone,
           juce::AudioProcessor::wrapperType_Undefined })
    {
        auto processor = makeProcessorFor (type);
        juce::MemoryBlock state;
        processor->getStateInformation (state);

        // One listener covers both calls below, so a single report from either the prepare or the
        // restore fails the check.
        ReportedValues heard;
        processor->addListener (&heard);
        processor->prepareToPlay (48000.0, 256);
        processor->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_TRUE (heard.values.empty()) << "wrapper type " << (int) type;
        processor->removeListener (&heard);
    }
}

TEST (HostInterface, AVst3ProgramChangeIsOneStepOfTheHistory)
{
    TempDataFolder data;
    auto processor = makeProcessorFor (juce::AudioProcessor::wrapperType_VST3);
    auto& p = *processor;
    p.loadPresetAsEdit (3);
    // Kept as the reference for the undo below, which must bring back exactly this float.
    const float before = p.getApvts().getParameter ("op1_level")->getValue();

    p.setCurrentProgram (7);
    (void) savedStateOf (p); // a host asking for the state carries the change out at once
    ASSERT_EQ (p.getCurrentPresetIndex(), 7);
    // One step comes from loading preset 3 as an edit and one from the program change; a change
    // recorded parameter by parameter would give more than 2.
    EXPECT_EQ (p.getEditHistory().getNumUndoSteps(), 2);

    ASSERT_TRUE (p.getEditHistory().undo());
    EXPECT_EQ (p.getCurrentPresetIndex(), 3);
    EXPECT_EQ (p.getApvts().getParameter ("op1_level")->getValue(), before);
    EXPECT_FALSE (p.isCurrentPresetModified());
}
