// A loaded Scala tuning as the musician hears it: rendered through the real
// processor, measured by the pitch of what comes out, and carried by the saved
// state.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Writes a Scala scale file as text: a comment line, the description, the pitch count, then one
// pitch per line. std::to_string prints a double with six decimals, so each pitch has a point,
// which is what makes Scala read it as cents and not as a ratio. For 19 steps the first pitch is
// 63.157895 and the last 1200.000000.
std::string equalScale (int steps)
{
    std::string text =
        "! equal.scl\n" + std::to_string (steps) + "-tone equal\n" + std::to_string (steps) + "\n";
    // Starts at 1 because a Scala file leaves out the unison; the last step, 1200 cents, is the
    // interval at which the scale repeats.
    for (int i = 1; i <= steps; ++i)
        text += std::to_string (1200.0 * i / steps) + "\n";
    return text;
}

// Seven ratios above an unwritten 1/1, so degree 2 is 5/4, degree 5 is 5/3 and degree 7 is the
// octave.
const juce::String kJustMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
// In order: 12 keys per repeat, keys 0 to 127 retuned, the pattern starting at key 60, key 69 as
// the reference at 432.0 Hz, and degree 7 as the octave. The twelve entries then give the degree
// of each key from C up, with x for a key that plays nothing; A, the tenth, gets degree 5.
const juce::String kWhiteKeysAt432 =
    "12\n0\n127\n60\n69\n432.0\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";

// One sine carrier, no effects: the output's zero crossings give the pitch.
void makePureSine (ProcessorHarness& h)
{
    h.set ("algorithm", 0);
    h.set ("op1_level", 0.8f);
    // With the other three operators silent nothing adds partials, which could cause extra zero
    // crossings and a false pitch.
    for (const char* op : { "op2_level", "op3_level", "op4_level" })
        h.set (op, 0.0f);
    for (const char* mix : { "rev_mix", "dly_mix", "cho_mix" })
        h.set (mix, 0.0f);
    h.set ("filter_type", 0);
}

// Plays `note` alone and returns the pitch measured from 0.2 s to 0.7 s.
double pitchOf (ProcessorHarness& h, int note)
{
    const auto out =
        h.renderSamples ((int) (0.8 * h.rate), 1,
                         [note] (juce::MidiBuffer& midi, int pos)
                         {
                             if (pos == 0)
                                 midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
                         });
    // Releases the note and renders another second, so that the next call on the same harness does
    // not start with this note still held.
    h.renderSamples ((int) h.rate, 1,
                     [note] (juce::MidiBuffer& midi, int pos)
                     {
                         if (pos == 0)
                             midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                     });
    // The window starts at 0.2 s, past the onset, and is 0.5 s long, so it ends inside the 0.8 s
    // rendered.
    return ProcessorHarness::zeroCrossingFrequency (out, 0, (int) (0.2 * h.rate),
                                                    (int) (0.5 * h.rate), h.rate);
}

// Eight notes from low to high, held for about half a second and then released, so that a
// comparison covers the release as well as the held sound.
juce::AudioBuffer<float> chordThroughPreset (ProcessorHarness& h)
{
    return h.renderSamples (48000, 2,
                            [] (juce::MidiBuffer& midi, int pos)
                            {
                                if (pos == 0)
                                    for (int note : { 36, 55, 60, 64, 67, 71, 84, 96 })
                                        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.7f),
                                                       0);
                                // A range, because a block need not start exactly at 24000. With
                                // blocks of 512 the first start from there on is 24064, and it is
                                // the only one in the range, so the note-offs are sent once.
                                if (pos >= 24000 && pos < 24512)
                                    for (int note : { 36, 55, 60, 64, 67, 71, 84, 96 })
                                        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                            });
}

// Exact comparison with no tolerance. The sizes come from a, so b must have at least as many
// channels and samples.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}
} // namespace

TEST (TuningPlayback, TwelveToneEqualScaleSoundsExactlyLikeStandardTuning)
{
    ProcessorHarness standard, tuned;
    // Both load the same preset, which leaves the tuning as the only difference between the two
    // renders.
    for (auto* h : { &standard, &tuned })
        h->processor->loadPreset (16);
    ASSERT_EQ (tuned.processor->getTuning().load (equalScale (12), {}), "");

    const auto a = chordThroughPreset (standard);
    const auto b = chordThroughPreset (tuned);
    // Two silent renders would also be equal, so the chord must be audible for the comparison to
    // mean anything.
    EXPECT_GT (a.getMagnitude (0, a.getNumSamples()), 0.01f);
    EXPECT_TRUE (sameSamples (a, b));
}

TEST (TuningPlayback, NineteenToneEqualKeysSoundAtTheirPitches)
{
    ProcessorHarness h;
    makePureSine (h);
    ASSERT_EQ (h.processor->getTuning().load (equalScale (19), {}), "");

    // Middle C (60) is degree 0; 69 is the 440 Hz reference, nine steps up.
    const double c = 440.0 / std::exp2 (9.0 / 19.0);
    // Compared as a ratio, so the tolerance is about 1.7 cents at every pitch, while one step of
    // this scale is about 63 cents. Key 79 lies 19 steps above 60 and so must sound a full octave
    // up, at about 633.7 Hz.
    for (int note : { 40, 60, 61, 69, 79, 88 })
        EXPECT_NEAR (pitchOf (h, note) / (c * std::exp2 ((note - 60) / 19.0)), 1.0, 1e-3) << note;
}

TEST (TuningPlayback, AKeyboardMapRetunesTheReferenceAndSilencesUnmappedKeys)
{
    ProcessorHarness h;
    makePureSine (h);
    ASSERT_EQ (h.processor->getTuning().load (kJustMajor, kWhiteKeysAt432), "");

    EXPECT_NEAR (pitchOf (h, 69), 432.0, 0.5);
    // Key 69 plays 5/3 at 432 Hz, which puts key 60 at 432 * 0.6 = 259.2 Hz. Key 64 plays degree
    // 2, 5/4 above that: 324 Hz.
    EXPECT_NEAR (pitchOf (h, 64), 432.0 * 0.6 * 1.25, 0.5);
    // Key 72 starts the next repeat of the twelve-key pattern, one octave (degree 7, 2/1) above
    // key 60: 518.4 Hz.
    EXPECT_NEAR (pitchOf (h, 72), 432.0 * 0.6 * 2.0, 0.5);

    // A black key plays nothing.
    ProcessorHarness fresh;
    makePureSine (fresh);
    ASSERT_EQ (fresh.processor->getTuning().load (kJustMajor, kWhiteKeysAt432), "");
    const auto out =
        fresh.renderSamples (4800, 1,
                             [] (juce::MidiBuffer& midi, int pos)
                             {
                                 if (pos == 0)
                                     midi.addEvent (juce::MidiMessage::noteOn (1, 61, 1.0f), 0);
                             });
    // Exactly zero, not merely quiet. This needs a processor that has played nothing before, since
    // the tail of an earlier note would also show up here.
    EXPECT_EQ (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f);
}

TEST (TuningPlayback, PitchBendActsOnTopOfTheTuning)
{
    ProcessorHarness h;
    makePureSine (h);
    h.set ("bend_range", 2.0f);
    ASSERT_EQ (h.processor->getTuning().load (equalScale (19), {}), "");
    h.processor->setPitchBendAmount (1.0f);

    // The bend range counts twelve-tone semitones whatever the scale: 440 Hz goes up to about
    // 493.9 Hz. Two steps of the 19-tone scale would give only about 473.3 Hz.
    EXPECT_NEAR (pitchOf (h, 69) / (440.0 * std::exp2 (2.0 / 12.0)), 1.0, 1e-3);
}

TEST (TuningPlayback, TheSavedStateCarriesTheTuningToAnotherProcessor)
{
    ProcessorHarness first, second;
    makePureSine (first);
    ASSERT_EQ (first.processor->getTuning().load (kJustMajor, kWhiteKeysAt432), "");

    juce::MemoryBlock state;
    first.processor->getStateInformation (state);
    second.processor->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (second.processor->getTuning().getScaleText(), kJustMajor);
    EXPECT_EQ (second.processor->getTuning().getMapText(), kWhiteKeysAt432);
    EXPECT_EQ (second.processor->getTuning().getDescription(), "Just major");
    // makePureSine was called on the first processor only; the second has its sound from the
    // restored state, together with the tuning.
    EXPECT_NEAR (pitchOf (second, 69), 432.0, 0.5);

    // The state written by the second holds the same texts; a state without a
    // tuning brings standard tuning back.
    juce::MemoryBlock again;
    second.processor->getStateInformation (again);
    EXPECT_EQ (again, state);

    ProcessorHarness plain;
    juce::MemoryBlock standardState;
    plain.processor->getStateInformation (standardState);
    second.processor->setStateInformation (standardState.getData(), (int) standardState.getSize());
    EXPECT_FALSE (second.processor->getTuning().isActive());
    EXPECT_NEAR (pitchOf (second, 69), 440.0, 0.5);
}

TEST (TuningPlayback, AStoredTuningThatDoesNotReadMeansStandardTuning)
{
    ProcessorHarness h;
    // A valid tuning is active first, so the checks below show that the restore removes it and not
    // just that none was ever loaded.
    ASSERT_EQ (h.processor->getTuning().load (kJustMajor, {}), "");

    auto xml = h.processor->getApvts().copyState().createXml();
    auto* element = xml->createNewChildElement ("TUNING");
    // The scale announces three pitches but lists one, so it cannot be read.
    element->setAttribute ("scl", "Broken\n3\n100.0\n");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);

    h.processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FALSE (h.processor->getTuning().isActive());
    // A null table stands for standard tuning; this is the pointer the voices are given to read.
    EXPECT_EQ (h.processor->getTuning().getTable().load(), nullptr);
}

TEST (TuningPlayback, ABadScaleOrMapLeavesTheCurrentTuning)
{
    ProcessorHarness h;
    ASSERT_EQ (h.processor->getTuning().load (kJustMajor, {}), "");
    // Kept to compare the address later: a refused load must leave the very same table in place,
    // not an equal copy.
    const auto* table = h.processor->getTuning().getTable().load();

    EXPECT_EQ (h.processor->getTuning().load ("Name\n2\n100.0\n", {}),
               "Scale: the scale file ends after 1 of its 2 pitches");
    // The text stops after the first note to retune, where the last one should follow.
    EXPECT_EQ (h.processor->getTuning().load (kJustMajor, "12\n0\n"),
               "Keyboard map: the keyboard map ends before its last note");
    // Scale and map can each be read here, but not used together: key 61 is the second entry, an
    // x, so the 440 Hz reference has no degree to tune from. The message therefore names neither
    // file.
    EXPECT_EQ (h.processor->getTuning().load (kJustMajor, "12\n0\n127\n60\n61\n440.0\n7\n0\nx\n"),
               "the reference note 61 plays no scale degree");

    EXPECT_EQ (h.processor->getTuning().getTable().load(), table);
    EXPECT_EQ (h.processor->getTuning().getScaleText(), kJustMajor);
    EXPECT_EQ (h.processor->getTuning().getDescription(), "Just major");
}

TEST (TuningPlayback, OnlyRegularFilesOfAtMost64KbAreRead)
{
    TempDataFolder folder;
    const auto dir = folder.get();
    juce::String text;

    const auto good = dir.getChildFile ("good.scl");
    ASSERT_TRUE (good.replaceWithData (kJustMajor.toRawUTF8(), kJustMajor.getNumBytesAsUTF8()));
    EXPECT_EQ (ProcessorTuning::readFile (good, text), "");
    EXPECT_EQ (text, kJustMajor);

    const auto big = dir.getChildFile ("big.scl");
    ASSERT_TRUE (big.replaceWithText (juce::String::repeatedString ("!", 70000)));
    const auto empty = dir.getChildFile ("empty.kbm");
    ASSERT_TRUE (empty.create());
    const auto latin1 = dir.getChildFile ("latin1.scl");
    // The byte E9 opens a three-byte sequence in UTF-8, and the newline after it cannot continue
    // one.
    ASSERT_TRUE (latin1.replaceWithData ("Caf\xe9\n1\n2/1\n", 12));
    const auto fifo = dir.getChildFile ("pipe.scl");
    // Opening a pipe for reading waits until something writes to it, so the file's type has to be
    // checked before it is opened.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zero = dir.getChildFile ("zero.scl");
    // The link leads to a device that never ends, so the type that counts is that of the link's
    // target.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));

    struct Case
    {
        juce::File file;
        const char* fault;
    };
    // Each fault is the end of the expected message. The folder's entry leaves out the name, which
    // differs from run to run.
    const Case cases[] = {
        { dir.getChildFile ("missing.scl"), "missing.scl does not exist" },
        { dir, " is not a regular file" },
        { big, "big.scl is larger than 64 kB" },
        { empty, "empty.kbm is empty" },
        { latin1, "latin1.scl is not valid UTF-8 text" },
        { fifo, "pipe.scl is not a regular file" },
        { zero, "zero.scl is not a regular file" },
    };

    for (const auto& c : cases)
    {
        // Set again for each case, to show that a failed read leaves the caller's text alone.
        text = "untouched";
        EXPECT_TRUE (ProcessorTuning::readFile (c.file, text).endsWith (c.fault))
            << c.file.getFullPathName();
        EXPECT_EQ (text, "untouched");
    }
}

TEST (TuningPlayback, MonoAndLegatoNeverGoBackToAKeyATuningLoadedMeanwhileLeavesUnmapped)
{
    // Hold C#4, then E4; load a map that leaves C#4 unmapped; release E4. The
    // voice must not move to C#4, which has no pitch any more (it held a
    // constant level there): the note is released and dies away.
    for (const float mode : { 1.0f, 2.0f })
    {
        ProcessorHarness h;
        makePureSine (h);
        h.set ("voice_mode", mode);
        h.renderSamples ((int) (0.3 * h.rate), 1,
                         [] (juce::MidiBuffer& midi, int pos)
                         {
                             if (pos == 0)
                             {
                                 midi.addEvent (juce::MidiMessage::noteOn (1, 61, 0.8f), 0);
                                 // Ten samples later, so E4 is the sounding note and C#4 waits as
                                 // the older held key.
                                 midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 10);
                             }
                         });
        // Loaded between two renders, while both keys are still held.
        ASSERT_EQ (h.processor->getTuning().load (kJustMajor, kWhiteKeysAt432), "");

        // Only E4 gets a note-off. C#4 stays held throughout, which makes it the key the voice
        // would otherwise go back to.
        const auto out =
            h.renderSamples ((int) (2.0 * h.rate), 1,
                             [] (juce::MidiBuffer& midi, int pos)
                             {
                                 if (pos == 0)
                                     midi.addEvent (juce::MidiMessage::noteOff (1, 64), 0);
                             });
        // RMS over 0.1 s from the given time. The latest window used starts at 1.9 s and ends
        // exactly at the end of the 2 s render.
        const auto rmsFrom = [&out, &h] (double seconds)
        {
            double sum = 0.0;
            const int from = (int) (seconds * h.rate), length = (int) (0.1 * h.rate);

            for (int i = from; i < from + length; ++i)
                sum += (double) out.getSample (0, i) * out.getSample (0, i);

            return std::sqrt (sum / length);
        };

        // Released, the level falls below 1 % of the note's within 2 s (it stayed at 94 %).
        EXPECT_LT (rmsFrom (1.9), 0.01 * rmsFrom (0.0)) << "voice mode " << mode;
    }
}
