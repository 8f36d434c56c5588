// The quality setting: Standard renders exactly what a processor that was
// never switched renders, High reports its latency, and the saved state keeps
// the choice (read leniently).
#include "editor/EditorTestSupport.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Quality = FmSynthAudioProcessor::Quality;

namespace
{
juce::AudioBuffer<float> playChord (ProcessorHarness& h)
{
    h.processor->loadPreset (48);
    return h.renderSamples (24000, 2,
                            [] (juce::MidiBuffer& midi, int pos)
                            {
                                if (pos == 0)
                                    for (int note : { 60, 64, 67, 84 })
                                        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f),
                                                       7);
                                if (pos == 12288)
                                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);
                            });
}
// A chord with the modulation wheel up (so the LFO sounds as vibrato and
// tremolo), released after a quarter second, the wheel back down with it.
void wheelChord (juce::MidiBuffer& midi, int pos)
{
    if (pos == 0)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 110), 0);
        for (int note : { 48, 60, 64, 67, 84 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 7);
    }

    if (pos == 12288)
    {
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0), 101);
    }
}

void makeDry (ProcessorHarness& h, int preset)
{
    h.processor->loadPreset (preset);
    h.set ("rev_mix", 0.0f);
    h.set ("dly_mix", 0.0f);
    h.set ("cho_mix", 0.0f);
}
} // namespace

// After a stretch in High, whatever was played there, Standard renders exactly
// what a processor that never left Standard renders once the effects are
// quiet: nothing the voices carry from note to note (the LFO runs on between
// notes) may keep a trace of the other rate.
TEST (Quality, StandardAfterHighIsBitIdenticalToAProcessorThatNeverLeftStandard)
{
    constexpr int gap = 6 * 48000 / 512 * 512;
    constexpr int phraseLength = 2 * 48000;

    struct Case
    {
        int preset;
        int playedInHigh; // samples of wheelChord rendered in High; 0: silence only
        const char* what;
    };

    for (const auto& c :
         { Case { 48, 0, "FM Bell, silent High" }, Case { 48, gap, "FM Bell, chord ended in High" },
           Case { 0, gap, "Sub Boom, chord ended in High" },
           Case { 5, 6144, "Dub Sub, chord cut by the switch" },
           Case { 48, 6144, "FM Bell, chord cut by the switch" } })
    {
        ProcessorHarness never;
        makeDry (never, c.preset);
        never.renderSamples (gap + 512);
        const auto expected = never.renderSamples (phraseLength, 2, wheelChord);

        ProcessorHarness switched;
        makeDry (switched, c.preset);
        switched.processor->setQuality (Quality::high);
        switched.renderSamples (
            c.playedInHigh > 0 ? c.playedInHigh : gap, 2,
            c.playedInHigh > 0 ? wheelChord : std::function<void (juce::MidiBuffer&, int)> {});
        switched.processor->setQuality (Quality::standard);
        EXPECT_EQ (switched.processor->getLatencySamples(), 0) << c.what;
        switched.renderSamples (gap - (c.playedInHigh > 0 ? c.playedInHigh : gap) + 512, 2,
                                [] (juce::MidiBuffer& midi, int pos)
                                {
                                    if (pos == 0)
                                        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0),
                                                       0);
                                });
        const auto again = switched.renderSamples (phraseLength, 2, wheelChord);

        ASSERT_GT (ProcessorHarness::rms (expected, 0), 1.0e-3f) << c.what;
        int mismatches = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < phraseLength; ++i)
                if (again.getSample (ch, i) != expected.getSample (ch, i) && mismatches++ == 0)
                    ADD_FAILURE() << c.what << ": first difference at " << ch << ":" << i;
        EXPECT_EQ (mismatches, 0) << c.what;
    }
}

TEST (Quality, StandardFromASavedStateIsBitIdenticalToADefaultProcessor)
{
    ProcessorHarness plain;
    const auto expected = playChord (plain);

    ProcessorHarness source;
    source.processor->setQuality (Quality::standard);
    juce::MemoryBlock blob;
    source.processor->getStateInformation (blob);

    ProcessorHarness restored;
    restored.processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (restored.processor->getLatencySamples(), 0);

    const auto again = playChord (restored);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (again.getSample (ch, i), expected.getSample (ch, i)) << ch << ":" << i;
}

TEST (Quality, SavedStateKeepsTheChoiceAndReadsLeniently)
{
    struct Case
    {
        const char* stored; // nullptr: attribute absent
        Quality expected;
    };

    for (const auto& c : { Case { "High", Quality::high }, Case { "Standard", Quality::standard },
                           Case { "high", Quality::high }, Case { "Ultra", Quality::standard },
                           Case { nullptr, Quality::standard } })
    {
        ProcessorHarness source;
        source.processor->setQuality (Quality::high);
        juce::MemoryBlock blob;
        source.processor->getStateInformation (blob);
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("quality"), "High");

        if (c.stored == nullptr)
            xml->removeAttribute ("quality");
        else
            xml->setAttribute ("quality", c.stored);

        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        ProcessorHarness target;
        target.processor->setQuality (Quality::high);
        target.processor->setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_EQ (target.processor->getQuality(), c.expected) << (c.stored ? c.stored : "absent");
        EXPECT_EQ (target.processor->getLatencySamples() > 0, c.expected == Quality::high);
    }
}

// A host that restores a state from a thread of its own still hears of the new
// latency on the message thread, once its messages run.
TEST (Quality, ALatencyChangeOffTheMessageThreadReachesTheHostOnTheMessageThread)
{
    struct LatencyWatcher : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
        {
            if (!d.latencyChanged)
                return;
            ++changes;
            offMessageThread +=
                juce::MessageManager::getInstance()->isThisTheMessageThread() ? 0 : 1;
        }
        std::atomic<int> changes { 0 }, offMessageThread { 0 };
    };

    for (const auto q : { Quality::high, Quality::standard })
    {
        ProcessorHarness h;
        if (q == Quality::standard)
            h.processor->setQuality (Quality::high);
        LatencyWatcher watcher;
        h.processor->addListener (&watcher);

        std::thread restorer ([&] { h.processor->setQuality (q); });
        restorer.join();
        EXPECT_EQ (watcher.changes.load(), 0) << "not told from the restoring thread";

        for (int i = 0; i < 50 && watcher.changes.load() == 0; ++i)
            editortest::pumpMessages (10);

        h.processor->removeListener (&watcher);
        EXPECT_EQ (watcher.changes.load(), 1);
        EXPECT_EQ (watcher.offMessageThread.load(), 0);
        EXPECT_EQ (h.processor->getLatencySamples() > 0, q == Quality::high);
    }
}
