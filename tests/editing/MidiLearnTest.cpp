// MIDI learn through the real audio block: the next learnable controller
// after "learn" moves the parameter over its whole range once the message
// thread has drained the queue, the reserved controllers are never learned,
// the host sees each move as a gesture, and the mappings travel in the state.

#include "editor/EditorTestSupport.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Renders one block holding the given controller messages.
void sendControllers (ProcessorHarness& h, std::initializer_list<std::pair<int, int>> ccs,
                      int channel = 1)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Each message gets its own sample position, so the block holds them in list order; tests that
    // rely on the last move winning need this. The list must stay shorter than the 256-sample
    // block.
    int position = 0;

    for (const auto& [cc, value] : ccs)
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, value), position++);

    h.render (buffer, midi);
}

int indexOf (FmSynthAudioProcessor& p, const char* id)
{
    return p.getParameterIndex (id);
}

// Counts the gestures and value changes a host would receive.
struct HostView : juce::AudioProcessorListener
{
    // The counters ignore the parameter index, so they add up over the whole processor: a gesture
    // on an unexpected parameter shows up too.
    int gestureBegins = 0, gestureEnds = 0, changes = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
    {
        ++gestureBegins;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override
    {
        ++gestureEnds;
    }
};
} // namespace

TEST (MidiLearn, TheNextControllerMovesTheParameterOverItsWholeRange)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    const int cutoff = indexOf (p, "filter_cutoff");

    p.getMidiLearn().startLearning (cutoff);
    // Learned on channel 5 but moved on channel 1 further down, so the mapping must not depend on
    // the channel.
    sendControllers (h, { { 74, 127 } }, 5);
    EXPECT_EQ (p.getMidiLearn().getController (cutoff), -1) << "mapped on the message thread";
    EXPECT_EQ (h.get ("filter_cutoff"), 18000.0f) << "the audio thread sets nothing";

    // One queued message both completes the learning and moves the parameter: its value of 127
    // already takes the cutoff to the top of its range, without a second move.
    EXPECT_EQ (p.getMidiLearn().drain(), 1);
    EXPECT_EQ (p.getMidiLearn().getController (cutoff), 74);
    EXPECT_EQ (p.getMidiLearn().getLearningParameter(), -1);
    EXPECT_EQ (h.get ("filter_cutoff"), 20000.0f);

    struct Case
    {
        int value;
        float cutoff;
    };
    for (const auto& c : { Case { 0, 20.0f }, Case { 127, 20000.0f } })
    {
        sendControllers (h, { { 74, c.value } });
        p.getMidiLearn().drain();
        EXPECT_EQ (h.get ("filter_cutoff"), c.cutoff) << c.value;
    }

    // A choice spans its choices; the last move of a block wins.
    p.getMidiLearn().setMapping (20, indexOf (p, "algorithm"));
    // Both moves wait in the queue before a single drain, and the later one decides the result.
    sendControllers (h, { { 20, 0 }, { 20, 127 } });
    p.getMidiLearn().drain();
    EXPECT_EQ (h.get ("algorithm"), 9.0f);
    // 64 / 127 of the way from 0 to 9 is about 4.54, and the nearest choice is 5.
    sendControllers (h, { { 20, 64 } });
    p.getMidiLearn().drain();
    EXPECT_EQ (h.get ("algorithm"), 5.0f);

    // A controller move is no undo step (the learn mapping is not an edit either).
    EXPECT_FALSE (p.getEditHistory().canUndo());

    // Controller value 0 would take the cutoff down to 20 Hz if the mapping were still there, so
    // an unchanged 20000 shows it is gone.
    p.getMidiLearn().forgetParameter (cutoff);
    sendControllers (h, { { 74, 0 } });
    p.getMidiLearn().drain();
    EXPECT_EQ (h.get ("filter_cutoff"), 20000.0f);
}

TEST (MidiLearn, ReservedControllersAreNeverLearned)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    const int reverb = indexOf (p, "rev_mix");

    // In MIDI, 1 is the mod wheel, 64 the sustain pedal and 120 to 127 are the channel mode
    // messages.
    for (int cc : { 1, 64, 120, 121, 122, 123, 124, 125, 126, 127 })
    {
        p.getMidiLearn().startLearning (reverb);
        sendControllers (h, { { cc, 100 } });
        p.getMidiLearn().drain();
        EXPECT_EQ (p.getMidiLearn().getController (reverb), -1) << cc;
        // Learning stays armed after a refused controller, so the user can go on to move a
        // learnable one. The direct route through setMapping has to refuse the same numbers.
        EXPECT_EQ (p.getMidiLearn().getLearningParameter(), reverb) << cc;
        EXPECT_FALSE (p.getMidiLearn().setMapping (cc, reverb)) << cc;
    }

    // The learnable neighbours are.
    for (int cc : { 0, 2, 63, 65, 119 })
        EXPECT_TRUE (MidiLearn::isLearnable (cc)) << cc;
}

TEST (MidiLearn, OneControllerPerParameterAndTheHostSeesGestures)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    const int mix = indexOf (p, "dly_mix");
    const int time = indexOf (p, "dly_time");

    // A controller drives one parameter and a parameter has one controller. The second call frees
    // controller 10, and the third leaves dly_mix with none, so both end at -1.
    ASSERT_TRUE (p.getMidiLearn().setMapping (10, mix));
    ASSERT_TRUE (p.getMidiLearn().setMapping (11, mix));  // moves the mapping
    ASSERT_TRUE (p.getMidiLearn().setMapping (11, time)); // takes the controller
    EXPECT_EQ (p.getMidiLearn().getParameter (10), -1);
    EXPECT_EQ (p.getMidiLearn().getController (mix), -1);
    EXPECT_EQ (p.getMidiLearn().getController (time), 11);

    HostView host;
    p.addListener (&host);
    // Controller 10 no longer has a mapping, so its move must add no gesture and leave dly_mix at
    // 0; only the move of 11 may reach the host.
    sendControllers (h, { { 11, 127 }, { 10, 127 } });
    p.getMidiLearn().drain();
    // The listener is a local declared after the harness and so is destroyed before the processor;
    // it has to be unregistered first.
    p.removeListener (&host);

    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);
    // Only a lower bound, since the number of change notifications within the gesture is not part
    // of what is tested.
    EXPECT_GE (host.changes, 1);
    EXPECT_EQ (h.get ("dly_time"), 1000.0f);
    EXPECT_EQ (h.get ("dly_mix"), 0.0f);
}

// A move the audio thread queued belongs to the mapping it was read through: when
// that mapping is forgotten or changes before the message thread drains the queue,
// the move is dropped and no parameter jumps.
TEST (MidiLearn, AMoveQueuedBeforeItsMappingChangedIsDropped)
{
    struct Case
    {
        const char* what;
        // Runs between the queueing and the drain. It gets both parameter indices, and each row
        // uses just the ones it needs.
        std::function<void (MidiLearn&, int mix, int time)> change;
    };
    const Case cases[] = {
        { "parameter forgotten", [] (MidiLearn& m, int mix, int) { m.forgetParameter (mix); } },
        { "all forgotten", [] (MidiLearn& m, int, int) { m.forgetAll(); } },
        { "controller given to another parameter",
          [] (MidiLearn& m, int, int time) { m.setMapping (12, time); } },
        { "parameter moved to another controller",
          [] (MidiLearn& m, int mix, int) { m.setMapping (13, mix); } },
    };

    for (const auto& c : cases)
    {
        // A fresh processor for each row, so mappings and values from one case cannot affect the
        // next.
        ProcessorHarness h;
        auto& p = *h.processor;
        auto& learn = p.getMidiLearn();
        const int mix = indexOf (p, "dly_mix");
        const int time = indexOf (p, "dly_time");
        const float timeBefore = h.get ("dly_time");

        ASSERT_TRUE (learn.setMapping (12, mix));
        sendControllers (h, { { 12, 127 } });
        c.change (learn, mix, time);
        // The result counts messages taken off the queue, not moves applied, so a dropped move
        // still gives 1. This also shows that the move really was queued.
        EXPECT_EQ (learn.drain(), 1) << c.what;

        EXPECT_EQ (h.get ("dly_mix"), 0.0f) << c.what;
        // Guards the row that gives controller 12 to dly_time: the old move must not land on the
        // new owner either.
        EXPECT_EQ (h.get ("dly_time"), timeBefore) << c.what;
    }
}

TEST (MidiLearn, TheTimerDrainsTheQueue)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    p.getMidiLearn().setMapping (71, indexOf (p, "lfo_level"));
    sendControllers (h, { { 71, 127 } });

    // Nothing here calls drain, so the value can only arrive while messages are pumped. The loop
    // ends as soon as it does and gives up after 100 rounds, leaving the check below to fail
    // instead of hanging.
    for (int i = 0; i < 100 && h.get ("lfo_level") != 1.0f; ++i)
        editortest::pumpMessages (20);

    EXPECT_EQ (h.get ("lfo_level"), 1.0f);
}

TEST (MidiLearn, MappingsTravelWithTheStateAndBadEntriesAreSkipped)
{
    // Declared before both processors, so it outlives them.
    TempDataFolder folder;
    FmSynthAudioProcessor original;
    original.getMidiLearn().setMapping (74, original.getParameterIndex ("filter_cutoff"));
    // Controller 0 is a valid mapping and must survive the round trip without being taken for
    // "none", which is -1.
    original.getMidiLearn().setMapping (0, original.getParameterIndex ("macro_space"));

    juce::MemoryBlock state;
    original.getStateInformation (state);

    FmSynthAudioProcessor restored;
    // Set before the restore and absent from the saved state, so it would remain if restoring
    // merged the mappings instead of replacing them.
    restored.getMidiLearn().setMapping (30, restored.getParameterIndex ("rev_mix"));
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored.getMidiLearn().getParameter (74),
               restored.getParameterIndex ("filter_cutoff"));
    EXPECT_EQ (restored.getMidiLearn().getParameter (0),
               restored.getParameterIndex ("macro_space"));
    EXPECT_EQ (restored.getMidiLearn().getParameter (30), -1) << "the state replaces the mappings";

    // Of the six entries just the last is valid. The others are a reserved controller, two numbers
    // outside 0 to 127, one with a trailing letter that a lenient parser would read as 7, and an
    // unknown parameter.
    auto xml = juce::parseXML (R"(<FmSynth><MIDIMAP>
        <MAP cc="64" param="rev_mix"/><MAP cc="300" param="rev_mix"/><MAP cc="-5" param="rev_mix"/>
        <MAP cc="7x" param="rev_mix"/><MAP cc="12" param="no_such"/><MAP cc="13" param="rev_size"/>
        </MIDIMAP></FmSynth>)");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    restored.setStateInformation (block.getData(), (int) block.getSize());

    // Counting over all 128 controllers also shows that 74 and 0, mapped by the previous state,
    // are gone.
    int mapped = 0;
    for (int cc = 0; cc < 128; ++cc)
        mapped += restored.getMidiLearn().getParameter (cc) >= 0 ? 1 : 0;
    EXPECT_EQ (mapped, 1);
    EXPECT_EQ (restored.getMidiLearn().getParameter (13), restored.getParameterIndex ("rev_size"));
}
