// Inputs from outside that are well-formed but hostile: state blobs whose
// numbers are not numbers or do not fit, odd trees under the right root,
// preset files with such values, favourite ids with numbers beyond the int
// range. Each was found by the fuzz targets or written to pin what they
// check; all must leave the processor consistent and its audio finite. Also
// valid MIDI that the framework's own bookkeeping mishandles.
#include "reliability/AssertionCatcher.h"
#include "reliability/InputChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

namespace
{
// The state blob of a fresh processor, with its XML edited.
juce::MemoryBlock editedState (const std::function<void (juce::XmlElement&)>& edit)
{
    // The blob goes through the processor's own writer and JUCE's binary wrapper, so the wrapper
    // stays valid and a test's edit is the only odd part of the state. The edit gets a
    // dereferenced pointer, which relies on a freshly written state being readable.
    FmSynthAudioProcessor source;
    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    edit (*xml);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return edited;
}

// Goes by the id attribute alone, whatever the tag, and looks at direct children only; the first
// match in document order wins. The callers dereference the result at once, so they must ask for
// an id the state still has.
juce::XmlElement* paramElement (juce::XmlElement& state, const juce::String& id)
{
    for (auto* child : state.getChildIterator())
        if (child->getStringAttribute ("id") == id)
            return child;

    return nullptr;
}

// The stored default is normalised to 0..1, so it is converted to the parameter's own units, in
// which the tests read and compare values. The id must name an existing parameter.
float defaultOf (FmSynthAudioProcessor& p, const juce::String& id)
{
    auto* param = p.getApvts().getParameter (id);
    return param->convertFrom0to1 (param->getDefaultValue());
}

void restore (FmSynthAudioProcessor& p, const juce::MemoryBlock& blob)
{
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}
} // namespace

TEST (HostileState, ParameterValuesThatAreNotNumbersTakeTheirDefaults)
{
    const struct
    {
        const char* id;
        const char* stored;
    } cases[] = {
        { "op1_level", "nan" }, { "filter_cutoff", "NaN" }, { "algorithm", "nan" },
        { "op2_wave", "-nan" }, { "lfo_wave", "nan" },      { "dly_fdbk", "nan(0x1)" },
        { "master", " nan" },   { "bend_range", "NAN" },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        // Moves the parameter off its default first: to 1 where the default is 0, otherwise to 0.
        // Without this, a restore that skipped the bad value and left the parameter alone would
        // pass too.
        h.set (c.id, defaultOf (*h.processor, c.id) == 0.0f ? 1.0f : 0.0f);
        const auto blob =
            editedState ([&] (juce::XmlElement& x)
                         { paramElement (x, c.id)->setAttribute ("value", c.stored); });

        restore (*h.processor, blob);
        // NaN compares unequal to everything, itself included, so this exact comparison also fails
        // if the NaN got through.
        EXPECT_EQ (h.get (c.id), defaultOf (*h.processor, c.id)) << c.id << "=" << c.stored;
        EXPECT_EQ (reliability::findInconsistency (*h.processor), "") << c.id;
        EXPECT_EQ (reliability::findAudioProblem (*h.processor), "") << c.id;
        // Runs the state_blob target's check on the same bytes, in addition to the checks on this
        // test's own processor.
        EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "") << c.id;
    }
}

TEST (HostileState, InfiniteAndHugeParameterValuesEndAtTheRange)
{
    // Infinities and plain numbers outside the range both end at the nearer limit: 12 for dly_fdbk
    // gives 0.95. 1e39 is finite as a double but beyond the largest float, about 3.4e38. The last
    // two rows are different: a tiny negative number inside op3_fine's range ends at 0, and
    // hexadecimal text gives 0, not its hexadecimal value.
    const struct
    {
        const char* id;
        const char* stored;
        // In the parameter's own units, and compared exactly, so a value that ends just short of a
        // limit fails.
        float expected;
    } cases[] = {
        { "filter_cutoff", "inf", 20000.0f }, { "filter_cutoff", "-inf", 20.0f },
        { "op1_release", "1e39", 10.0f },     { "pitch_depth", "-1e300", -24.0f },
        { "algorithm", "inf", 9.0f },         { "dly_fdbk", "12", 0.95f },
        { "op3_fine", "-1e-45", 0.0f },       { "rev_mix", "0x7f800000", 0.0f },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        const auto blob =
            editedState ([&] (juce::XmlElement& x)
                         { paramElement (x, c.id)->setAttribute ("value", c.stored); });

        restore (*h.processor, blob);
        EXPECT_EQ (h.get (c.id), c.expected) << c.id << "=" << c.stored;
        EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "") << c.id;
    }
}

TEST (HostileState, EditorScaleThatIsNotANumberIsOne)
{
    // NaN gives 1, while the infinities are limited to 0.6..1.6 like ordinary numbers. Text
    // without a number counts as 0, so "abc" ends at the lower limit and not at 1; "1.3x" keeps
    // the number it starts with.
    const struct
    {
        const char* stored;
        float expected;
    } cases[] = {
        { "nan", 1.0f },   { "-nan", 1.0f }, { "inf", 1.6f },  { "-inf", 0.6f },
        { "1e400", 1.6f }, { "abc", 0.6f },  { "1.3x", 1.3f },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        FmSynthAudioProcessor p;
        // 0.9 is none of the expected results, so a restore that left the scale untouched would
        // fail in all the cases.
        p.setEditorScale (0.9f);
        restore (p, editedState ([&] (juce::XmlElement& x)
                                 { x.setAttribute ("editorScale", c.stored); }));
        EXPECT_FLOAT_EQ (p.getEditorScale(), c.expected) << c.stored;
    }
}

TEST (HostileState, PresetIndexTextsBeyondTheIntRange)
{
    // -1 means that no preset is selected. An index from an old bank is shifted by 64 to make room
    // for the bigger bank: 65 becomes 129, the second of two user presets, which start at 128. The
    // same shift takes 2147483600 to 2147483664, past the int maximum of 2147483647. With version
    // "2" there is no shift, so 129 stays 129, and the spaces around it do not matter.
    const struct
    {
        const char* index;
        const char* version; // nullptr: attribute absent (bank version 1)
        int userPresets;
        int expected;
    } cases[] = {
        { "-2147483648", "2", 0, -1 },
        { "-2147483648", nullptr, 0, -1 },
        { "2147483647", nullptr, 2, -1 }, // would overflow when shifted past the bigger bank
        { "2147483600", "1", 2, -1 },
        { "4294967296", "2", 0, 0 },     // wraps to 0, as the framework's reader does
        { "65", "-2147483648", 2, 129 }, // a version that does not fit counts as old
        { "  129  ", "2", 2, 129 },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        // Written before the processor is created, since this test makes no loadUserPresets call
        // of its own. The number of presets decides whether an index such as 129 names anything.
        folder.writeUserPresets (c.userPresets);

        FmSynthAudioProcessor p;
        const auto blob = editedState (
            [&] (juce::XmlElement& x)
            {
                x.setAttribute ("presetIndex", c.index);
                // Removed first, so that a null version really leaves the attribute absent
                // whatever the source processor wrote.
                x.removeAttribute ("presetBankVersion");
                if (c.version != nullptr)
                    x.setAttribute ("presetBankVersion", c.version);
            });
        restore (p, blob);
        EXPECT_EQ (p.getCurrentPresetIndex(), c.expected)
            << c.index << " version " << (c.version ? c.version : "absent");
    }
}

TEST (HostileState, OddTreesUnderTheRightRootAreHarmless)
{
    const struct
    {
        const char* what;
        std::function<void (juce::XmlElement&)> edit;
    } cases[] = {
        { "no parameters at all", [] (juce::XmlElement& x) { x.deleteAllChildElements(); } },
        { "a nested state",
          [] (juce::XmlElement& x)
          {
              auto* inner = x.createNewChildElement ("FmSynth");
              inner->createNewChildElement ("PARAM")->setAttribute ("id", "op1_level");
              // setAttribute returns nothing to chain on, so the new PARAM is fetched again as the
              // inner element's first child.
              inner->getChildElement (0)->setAttribute ("value", "nan");
          } },
        { "parameters without id or value",
          [] (juce::XmlElement& x)
          {
              x.createNewChildElement ("PARAM")->setAttribute ("value", "3");
              // Both lookups go by id, so an element has to be found before its id is removed.
              // After the next line, paramElement would return null for "algorithm".
              paramElement (x, "op1_level")->removeAttribute ("value");
              paramElement (x, "algorithm")->removeAttribute ("id");
          } },
        { "unknown and repeated ids",
          [] (juce::XmlElement& x)
          {
              auto* unknown = x.createNewChildElement ("PARAM");
              unknown->setAttribute ("id", "op9_level");
              unknown->setAttribute ("value", "7");
              // Added after the regular filter_cutoff element, so the state holds a good value
              // first and NaN second for the same id.
              auto* again = x.createNewChildElement ("PARAM");
              again->setAttribute ("id", "filter_cutoff");
              again->setAttribute ("value", "nan");
          } },
        { "another element type carrying a parameter id",
          [] (juce::XmlElement& x)
          {
              // A reader that matched on the id and ignored the tag would take this NaN for the
              // master level.
              auto* other = x.createNewChildElement ("Other");
              other->setAttribute ("id", "master");
              other->setAttribute ("value", "nan");
          } },
        { "binary and text where numbers belong",
          [] (juce::XmlElement& x)
          {
              // Here the base64 prefix is part of the value; the malformed XML test below has it
              // in the attribute name instead.
              paramElement (x, "op1_level")->setAttribute ("value", "base64:AAAA");
              paramElement (x, "algorithm")->setAttribute ("value", "seven");
              x.setAttribute ("presetIndex", "base64:AAAA");
              x.setAttribute ("editorScale", "base64:AAAAAAAA8H8=");
          } },
    };

    TempDataFolder folder;

    for (const auto& c : cases)
    {
        const auto blob = editedState (c.edit);
        // These cases carry no expected values of their own; the check's verdict, empty when
        // nothing is wrong, decides.
        EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "") << c.what;
    }
}

TEST (HostileState, BlobsTheXmlReaderCannotReadChangeNothing)
{
    // JUCE 7.0.5's XML reader reads past the end of text with a broken UTF-8
    // sequence (a heap overflow under AddressSanitizer) and loops for ever on
    // a processing instruction followed by text inside an element. This
    // plug-in writes neither, so such blobs are damaged and are ignored.
    const struct
    {
        const char* what;
        // Holds raw bytes that need not be valid UTF-8, and is passed on with its byte length.
        std::string text;
    } cases[] = {
        { "a lone 0xff after the root tag", "<FmSynth>\xff" },
        { "0xff inside an attribute", "<FmSynth presetIndex=\"\xff" },
        { "a truncated sequence before the closing tag", "<FmSynth>\xe2\x82</FmSynth>" },
        { "an otherwise valid state with one broken byte",
          "<FmSynth editorScale=\"1.5\"><PARAM id=\"op1_level\" value=\"0.1\xc3\"/></FmSynth>" },
        { "a processing instruction before text", "<FmSynth><?x?>t</FmSynth>" },
        { "a second declaration inside the state",
          "<?xml version=\"1.0\"?><FmSynth editorScale=\"1.5\">a<?xml "
          "version=\"1.0\"?>b</FmSynth>" },
    };

    TempDataFolder folder;

    for (const auto& c : cases)
    {
        FmSynthAudioProcessor p;
        // Puts the processor in a state other than a fresh one, so that a damaged blob which reset
        // it, or was partly applied, shows up in the comparison below.
        p.loadPreset (7);
        juce::MemoryBlock before;
        p.getStateInformation (before);

        // The text is put in the binary wrapper so that it is not turned away as a foreign blob
        // before its content is looked at.
        const auto blob = reliability::wrapAsStateBlob (c.text.data(), c.text.size());
        // The explicit launch policy matters: a deferred task would not start by itself, and
        // wait_for would report it as deferred, which the test below would take for a hang. The
        // task uses p and blob by reference, so both must outlive it.
        auto restoring =
            std::async (std::launch::async,
                        [&] { p.setStateInformation (blob.getData(), (int) blob.getSize()); });

        if (restoring.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
        {
            // The reader cannot be stopped; end the run rather than wait for ever.
            std::fprintf (stderr, "HostileState: restoring '%s' hangs\n", c.what);
            // A normal return or a failed assertion would destroy the future, and the destructor
            // of a future from std::async waits for its task. _Exit ends the process without
            // running destructors.
            std::_Exit (1);
        }

        // The restore has finished by now, so p is no longer in use on the other thread.
        juce::MemoryBlock after;
        p.getStateInformation (after);
        EXPECT_EQ (after, before) << c.what;
        EXPECT_EQ (p.getCurrentPresetIndex(), 7) << c.what;
    }
}

TEST (HostileState, MalformedXmlIsRestoredAsItIsWrittenBack)
{
    // XML the framework's reader accepts but this plug-in never writes. The
    // restored state must be consistent and write itself back unchanged (the
    // check restores what it writes), and nothing may trip a JUCE assertion
    // beyond the reader's own complaints about malformed names.
    const struct
    {
        const char* what;
        const char* text;
        // Where a value is given twice, the first one counts (0.2, not 0.9), and the plain
        // attribute counts over its base64 twin. The last case has no PARAM element, so there is
        // no level to expect.
        float op1Level; // expected after the restore; < 0: not checked
    } cases[] = {
        { "text between elements",
          "<FmSynth presetIndex=\"3\">words<PARAM id=\"op1_level\" value=\"0.2\"/>more</FmSynth>",
          0.2f },
        { "a repeated attribute",
          "<FmSynth><PARAM id=\"op1_level\" value=\"0.2\" value=\"0.9\"/></FmSynth>", 0.2f },
        { "an attribute and its base64 twin",
          "<FmSynth><PARAM id=\"op1_level\" value=\"0.2\" base64:value=\"AAAA\"/></FmSynth>",
          0.2f },
        { "names starting with a digit",
          "<FmSynth 1a=\"x\"><PARAM id=\"op1_level\" value=\"0.2\" 2b=\"y\"/>"
          "<3c id=\"master\" value=\"0.1\"/></FmSynth>",
          0.2f },
        { "a comment and a declaration", "<?xml version=\"1.0\"?><!-- c --><FmSynth/>", -1.0f },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        // Lives until the end of the case, so the count covers the direct restore as well as the
        // restores inside checkStateBlob.
        reliability::ScopedAssertionCatcher assertions (
            reliability::ScopedAssertionCatcher::Input::malformed);
        const auto blob = reliability::wrapAsStateBlob (c.text, std::strlen (c.text));

        restore (*h.processor, blob);
        if (c.op1Level >= 0.0f)
        {
            EXPECT_FLOAT_EQ (h.get ("op1_level"), c.op1Level) << c.what;
        }

        EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "") << c.what;
        EXPECT_EQ (assertions.count(), 0) << c.what;
    }
}

TEST (HostilePresetFile, ValuesThatAreNotNumbersLeaveTheDefault)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    h.dataFolder.writePreset ("Odd.velmora", "VelmoraPreset 1\n"
                                             "op1_level=nan\n"
                                             "algorithm=NaN\n"
                                             "op1_wave=-nan\n"
                                             "filter_cutoff=inf\n"
                                             "op1_fine=-inf\n"
                                             "op2_level=0.25\n");
    // The harness has already created the processor, so the file written above has to be loaded
    // explicitly.
    p.loadUserPresets();
    ASSERT_EQ (p.getUserPresets().size(), 1u);
    // Moves the level off its default, so that a load which merely skipped the "nan" line would
    // leave 0.1 and fail.
    h.set ("op1_level", 0.1f);

    // The first user preset has index 128, which is the only one in this folder.
    p.loadPreset (128);
    EXPECT_EQ (h.get ("op1_level"), defaultOf (p, "op1_level"));
    EXPECT_EQ (h.get ("algorithm"), 0.0f);
    EXPECT_EQ (h.get ("op1_wave"), 0.0f);
    // Unlike NaN, the infinities do not fall back to the default: they end at the upper and lower
    // limits of their ranges.
    EXPECT_EQ (h.get ("filter_cutoff"), 20000.0f);
    EXPECT_EQ (h.get ("op1_fine"), -100.0f);
    // This line comes last in the file, after all the bad ones, so it shows that a bad value does
    // not stop the rest from being read.
    EXPECT_EQ (h.get ("op2_level"), 0.25f);
    EXPECT_EQ (reliability::findInconsistency (p), "");
    EXPECT_EQ (reliability::findAudioProblem (p), "");
}

TEST (HostileFavorites, FactoryNumbersBeyondTheIntRangeNameNothing)
{
    TempDataFolder folder;
    FmSynthAudioProcessor::getFavoritesFile().replaceWithText (
        "factory:-2147483648\nfactory:2147483648\nfactory:4294967303\nfactory:-0\nfactory:007\n");
    FmSynthAudioProcessor p;
    // At this point all five lines are still held as ids, including those that name no preset.
    EXPECT_EQ (p.getFavoriteIds().size(), 5u);
    // 4294967303 wraps to 7 and -0 is 0, as the framework's reader gives them.
    EXPECT_EQ (p.getFavoriteIndices(), (std::vector<int> { 7, 0 }));

    // Saving drops the two ids that name no preset but writes the others with their original text
    // and order: "-0" and "007" are not normalised, and the two spellings of 7 both stay.
    p.saveFavorites();
    EXPECT_EQ (FmSynthAudioProcessor::getFavoritesFile().loadFileAsString(),
               "factory:4294967303\r\nfactory:-0\r\nfactory:007\r\n");
}

TEST (HostileMidi, AllNotesOffWhileTheSustainPedalIsDown)
{
    // Pedal down, notes held, all-notes-off, then the keys come up: valid MIDI
    // that must neither trip the framework's pedal bookkeeping (an assertion,
    // logged on the audio thread) nor leave a voice sounding.
    const struct
    {
        const char* what;
        int allNotesOffChannel;
    } cases[] = { { "all-notes-off on the notes' channel", 1 },
                  { "all-notes-off on another channel", 2 } };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        auto& p = *h.processor;
        // Short releases on all four operators and the pitch envelope let released voices end
        // within the samples rendered below; a longer tail would look like a stuck voice.
        h.set ("op1_release", 0.01f);
        h.set ("op2_release", 0.01f);
        h.set ("op3_release", 0.01f);
        h.set ("op4_release", 0.01f);
        h.set ("pitch_release", 0.01f);
        // Uses the default mode and not Input::malformed, because all the MIDI sent here is valid.
        reliability::ScopedAssertionCatcher assertions;

        // The pedal goes down on both channels but the notes are on channel 1 only, so the second
        // case sends all-notes-off to a channel with a held pedal and no notes. The pedals come up
        // last, after the keys.
        const std::vector<juce::MidiMessage> sequence[] = {
            { juce::MidiMessage::controllerEvent (1, 64, 127),
              juce::MidiMessage::controllerEvent (2, 64, 127),
              juce::MidiMessage::noteOn (1, 60, 0.8f), juce::MidiMessage::noteOn (1, 64, 0.8f) },
            { juce::MidiMessage::allNotesOff (c.allNotesOffChannel) },
            { juce::MidiMessage::noteOff (1, 60), juce::MidiMessage::noteOff (1, 64) },
            { juce::MidiMessage::controllerEvent (1, 64, 0),
              juce::MidiMessage::controllerEvent (2, 64, 0) },
        };

        for (const auto& events : sequence)
            h.renderSamples (4800, 2,
                             [&] (juce::MidiBuffer& midi, int pos)
                             {
                                 // The callback can run for several positions in one render;
                                 // adding the events only at position 0 keeps them from being sent
                                 // again. Events at the same sample keep the order in which they
                                 // were added, so the pedals are down before the notes start.
                                 if (pos == 0)
                                     for (const auto& m : events)
                                         midi.addEvent (m, 0);
                             });

        // By now the keys and both pedals are up and the releases have had time to end, so a voice
        // that is still active is stuck.
        for (int i = 0; i < p.getSynth().getNumVoices(); ++i)
            EXPECT_FALSE (p.getSynth().getVoice (i)->isVoiceActive()) << c.what << ": voice " << i;

        EXPECT_EQ (assertions.count(), 0) << c.what;
    }
}
