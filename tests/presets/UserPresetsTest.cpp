/*
 * Checks how user presets are named, parsed, listed, saved, deleted and recalled. Naming and
 * parsing are tested on plain strings; the other tests go through a processor and preset files in
 * a temporary data folder. The processor is not handed that folder and lists it while being
 * constructed, so the folder, and the files a test wants listed from the start, must exist before
 * the processor does. A user preset's index is 128 plus its place in the name-sorted list, so a
 * save or a delete can shift the index of its neighbours.
 */
#include "engine/ParameterTable.h"
#include "presets/UserPresetFormat.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>
#include <vector>

TEST (UserPresets, SanitisingNames)
{
    // Each forbidden character becomes one underscore, so nine of them give nine. The limit is 64
    // characters, and spaces are trimmed after the cut as well: 63 times "a" plus " bcdefg" is cut
    // to 63 letters and a space, which leaves 63. Dots stay, but without separators
    // "../../etc/passwd" is a single file name. A name with nothing left becomes "Untitled".
    const struct
    {
        juce::String in, out;
    } cases[] = {
        { "  My:Pad?  ", "My_Pad_" },
        { "a/b", "a_b" },
        { "\\/:*?\"<>|", "_________" },
        { "tab\there", "tab_here" },
        { "   ", "Untitled" },
        { "", "Untitled" },
        { juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f Pad")),
          juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f Pad")) },
        { juce::String::repeatedString ("a", 63) + " bcdefg",
          juce::String::repeatedString ("a", 63) },
        { juce::String::repeatedString ("x", 70), juce::String::repeatedString ("x", 64) },
        { "../../etc/passwd", ".._.._etc_passwd" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FmSynthAudioProcessor::sanitiseUserPresetName (c.in), c.out) << c.in;
}

TEST (UserPresets, ReaderIsLenientAboutLinesButStrictAboutTheHeader)
{
    // The header may have spaces around it, but its case and version must match. After it, lines
    // without "=", without an id or without a value are dropped, while "abc" reads as 0 and
    // "0.25x" as 0.25. Unknown ids and repeated ids are kept in file order, so it is not the
    // parser that decides what a repeated or unknown parameter means.
    const struct
    {
        const char* text;
        bool accepted;
        presets::ParameterValues values;
    } cases[] = {
        { "  VelmoraPreset 1  \nop1_level=0.5\n", true, { { "op1_level", 0.5f } } },
        { "VelmoraPreset 2\nop1_level=0.5\n", false, {} },
        { "velmorapreset 1\nop1_level=0.5\n", false, {} },
        { "", false, {} },
        { "VelmoraPreset 1\n# comment\n\n=5\nop1_level=\n op1_level = 0.5 \nop1_level=abc\n",
          true,
          { { "op1_level", 0.5f }, { "op1_level", 0.0f } } },
        { "VelmoraPreset 1\r\nunknown_id=3\r\nmaster=0.25x\r\n",
          true,
          { { "unknown_id", 3.0f }, { "master", 0.25f } } },
    };

    for (const auto& c : cases)
    {
        presets::ParameterValues values;
        juce::StringArray lines;
        lines.addLines (c.text);
        EXPECT_EQ (presets::parseUserPresetLines (lines, values), c.accepted) << c.text;
        EXPECT_EQ (values, c.values) << c.text;
    }
}

TEST (UserPresets, ListingSkipsBadFilesAndSortsByName)
{
    // Three of the seven files are listed. The others fail for one reason each: no parameter after
    // the header, a wrong version, another extension, or lying in a subfolder, which the listing
    // does not enter.
    TempDataFolder folder;
    folder.writePreset ("b.velmora", "VelmoraPreset 1\nop1_level=0.1\n");
    folder.writePreset ("A.velmora", "VelmoraPreset 1\nop1_level=0.2\n");
    folder.writePreset ("c.velmora", "VelmoraPreset 1\nop1_level=0.3\n");
    folder.writePreset ("header-only.velmora", "VelmoraPreset 1\n");
    folder.writePreset ("wrong.velmora", "VelmoraPreset 7\nop1_level=0.3\n");
    folder.writePreset ("notes.txt", "VelmoraPreset 1\nop1_level=0.3\n");
    folder.presetsFolder().getChildFile ("sub").createDirectory();
    folder.presetsFolder()
        .getChildFile ("sub/d.velmora")
        .replaceWithText ("VelmoraPreset 1\nop1_level=1\n");

    FmSynthAudioProcessor p;
    ASSERT_EQ (p.getUserPresets().size(), 3u);
    EXPECT_EQ (p.getUserPresets()[0].name, "A");
    EXPECT_EQ (p.getUserPresets()[1].name, "b");
    EXPECT_EQ (p.getUserPresets()[2].name, "c");
    EXPECT_EQ (p.getUserPresets()[1].file, folder.presetsFolder().getChildFile ("b.velmora"));
    // 128 presets come before the three user presets, which therefore have the indices 128 to 130.
    EXPECT_EQ (p.getNumPresets(), 131);
}

TEST (UserPresets, SaveWritesEveryParameterAndSelectsThePreset)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // The folder is absent at first, so the save below has to create it.
    EXPECT_FALSE (h.dataFolder.presetsFolder().exists());

    h.set ("op1_level", 0.35f);
    h.set ("dly_time", 250.0f);
    h.set ("algorithm", 4.0f);
    ASSERT_TRUE (p.saveUserPreset ("Bass 1")) << "creates the folder";

    const auto file = h.dataFolder.presetsFolder().getChildFile ("Bass 1.velmora");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();

    // The parameters follow the header in a fixed order, including those never touched, and whole
    // numbers are written without a decimal point.
    EXPECT_TRUE (
        text.startsWith ("VelmoraPreset 1\r\nalgorithm=4\r\nop1_wave=0\r\nop1_coarse=1\r\n"));
    // The float nearest to 0.35 is about 0.34999999404. Nine significant digits are enough to read
    // any float back as exactly the same value; fewer could change it on a recall.
    EXPECT_TRUE (text.contains ("\r\nop1_level=0.349999994\r\n"));
    EXPECT_TRUE (text.contains ("\r\ndly_time=250\r\n"));
    EXPECT_TRUE (text.contains ("\r\nbend_range=2\r\n"));
    EXPECT_TRUE (text.contains ("\r\nmacro_space=0.5\r\nop1_velocity=0\r\n"));
    EXPECT_TRUE (text.endsWith ("glide_mode=1\r\n"));
    // One header line plus one line for each parameter. The last line also ends in a line break,
    // which is trimmed first so that it does not count as another, empty line.
    EXPECT_EQ (juce::StringArray::fromLines (text.trimEnd()).size(), 1 + params::kNumParameters);
    EXPECT_FALSE (text.contains ("\n\r\n")) << "no blank lines";

    // The saved preset is the only user preset, so it gets index 128, and its values now match the
    // current ones.
    EXPECT_EQ (p.getCurrentPresetIndex(), 128);
    EXPECT_FALSE (p.isCurrentPresetModified());

    // Saving again under the same name overwrites and selects it.
    h.dataFolder.writePreset ("Alpha.velmora", "VelmoraPreset 1\nop1_level=0.9\n");
    h.set ("op1_level", 0.5f);
    ASSERT_TRUE (p.saveUserPreset ("Bass 1"));
    EXPECT_EQ (p.getUserPresets().size(), 2u);
    // The save lists the folder again and finds Alpha, which sorts before "Bass 1" and moves it
    // from 128 to 129. Selecting by the old index would have picked Alpha. The two loads below
    // confirm which values belong to which index.
    EXPECT_EQ (p.getCurrentPresetIndex(), 129);
    p.loadPreset (128);
    EXPECT_FLOAT_EQ (h.get ("op1_level"), 0.9f);
    p.loadPreset (129);
    EXPECT_FLOAT_EQ (h.get ("op1_level"), 0.5f);
}

TEST (UserPresets, FailedWriteKeepsWhatWasThereAndTheState)
{
    ProcessorHarness h;
    auto& p = *h.processor;

    // The target name is taken by a folder with something in it: the write
    // cannot replace it (this holds for root too).
    const auto target = h.dataFolder.presetsFolder().getChildFile ("Keep.velmora");
    ASSERT_TRUE (target.createDirectory());
    ASSERT_TRUE (target.getChildFile ("inside.txt").replaceWithText ("precious"));

    // A selected preset with an edit on top gives the failed save a state it could damage: both
    // the index and the modified mark must survive.
    p.loadPreset (3);
    h.set ("op1_level", 0.01f);

    EXPECT_FALSE (p.saveUserPreset ("Keep"));
    EXPECT_EQ (target.getChildFile ("inside.txt").loadFileAsString(), "precious");
    EXPECT_EQ (p.getCurrentPresetIndex(), 3);
    EXPECT_TRUE (p.isCurrentPresetModified());
    // The folder named "Keep.velmora" has the right extension but is not listed as a preset.
    EXPECT_TRUE (p.getUserPresets().empty());
    // The search covers only files directly in the presets folder, so neither the folder
    // "Keep.velmora" nor "inside.txt" is counted.
    EXPECT_EQ (h.dataFolder.presetsFolder().findChildFiles (juce::File::findFiles, false).size(), 0)
        << "no temporary file is left behind";
}

TEST (UserPresets, ReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores permission bits; covered by the folder-in-the-way test";

    ProcessorHarness h;
    auto& p = *h.processor;
    ASSERT_TRUE (p.saveUserPreset ("Old"));
    const auto file = h.dataFolder.presetsFolder().getChildFile ("Old.velmora");
    const auto before = file.loadFileAsString();

    // Only the folder loses its write permission, not the file in it. A save that wrote straight
    // into the old file would still succeed here, so the expected failure also shows that saving
    // needs to create or replace an entry in the folder.
    h.dataFolder.presetsFolder().setReadOnly (true, false);
    h.set ("op1_level", 0.01f);
    const bool written = p.saveUserPreset ("Old");
    // The permission comes back before any check, because nothing in the folder can be deleted
    // without it. For the same reason the result is stored above instead of asserted, as a failed
    // assertion would leave the test early.
    h.dataFolder.presetsFolder().setReadOnly (false, false);

    EXPECT_FALSE (written);
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST (UserPresets, SaveIntoAFolderThatCannotBeCreatedFails)
{
    TempDataFolder folder;
    // A file that has the name of the presets folder keeps the folder from being created.
    folder.get().getChildFile ("User Presets").replaceWithText ("a file, not a folder");
    FmSynthAudioProcessor p;
    EXPECT_FALSE (p.saveUserPreset ("X"));
    EXPECT_EQ (p.getCurrentPresetIndex(), -1);
    EXPECT_TRUE (p.getUserPresets().empty());
}

TEST (UserPresets, DeleteAdjustsTheCurrentIndex)
{
    // The presets a to d have the indices 128 to 131, and c at 130 is deleted. If d was current,
    // it follows its preset from 131 to 130; if c was current, nothing is selected any more, which
    // is -1. Indices below 130 stay.
    const struct
    {
        int current, expected;
    } cases[] = { { 131, 130 }, { 130, -1 }, { 129, 129 }, { 5, 5 } };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        for (auto name : { "a", "b", "c", "d" })
            folder.writePreset (juce::String (name) + ".velmora",
                                "VelmoraPreset 1\nop1_level=0.5\n");

        FmSynthAudioProcessor p;
        ASSERT_EQ (p.getUserPresets().size(), 4u);
        p.setCurrentPresetIndex (c.current);

        EXPECT_TRUE (p.deleteUserPreset (130));
        EXPECT_EQ (p.getCurrentPresetIndex(), c.expected) << "current " << c.current;
        EXPECT_EQ (p.getUserPresets().size(), 3u);
        EXPECT_FALSE (folder.presetsFolder().getChildFile ("c.velmora").exists());
    }

    TempDataFolder folder;
    FmSynthAudioProcessor p;
    // With no user presets 128 is past the end of the list, and 12 lies below the user presets,
    // where nothing can be deleted.
    EXPECT_FALSE (p.deleteUserPreset (128));
    EXPECT_FALSE (p.deleteUserPreset (12));
}

// A preset file saved before the later parameters existed (velocity, pressure, LFO amount,
// voice mode and glide) recalls them at their defaults, whatever was playing before, and
// plays the samples a fresh instrument plays with that file.
TEST (UserPresets, AFileWithoutTheLaterParametersRecallsTheirDefaults)
{
    TempDataFolder folder;
    juce::String text = "VelmoraPreset 1\r\n";

    // The first rows of the table are the parameters such an old file contains, so later
    // parameters must be added after them. Inserting one among them would change what this loop
    // writes.
    for (int i = 0; i < params::kNumFirstReleaseParameters; ++i)
    {
        const auto& row = params::kParameterTable[(size_t) i];
        const float value = juce::String (row.id) == "op2_level" ? 0.9f : row.defaultValue;
        text << row.id << "=" << juce::String (value) << "\r\n";
    }

    folder.writePreset ("Old.velmora", text);

    const auto render = [] (FmSynthAudioProcessor& p)
    {
        p.setRateAndBufferSizeDetails (48000.0, 256);
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        std::vector<float> out;

        for (int b = 0; b < 60; ++b)
        {
            // The buffer is reused for each block, so it is emptied to keep a note from being sent
            // again. The notes start at samples 3 and 2 * 256 + 7 = 519 and are never released, so
            // they overlap for the rest of the 60 blocks.
            midi.clear();
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 52, 0.5f), 3);
            if (b == 2)
                midi.addEvent (juce::MidiMessage::noteOn (1, 59, 0.9f), 7);
            p.processBlock (block, midi);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 256);
        }

        return out;
    };

    FmSynthAudioProcessor used;
    ASSERT_EQ (used.getUserPresets().size(), 1u);
    for (const auto& [id, value] : { std::pair<const char*, float> { "op2_velocity", 1.0f },
                                     { "lfo_amount", 0.5f },
                                     { "pressure_brightness", 1.0f },
                                     { "voice_mode", 1.0f },
                                     { "glide_time", 0.3f } })
    {
        // The later parameters are moved away from their defaults first; otherwise a recall that
        // ignored them would pass too. The parameter takes a value from 0 to 1, hence the
        // conversion.
        auto* p = used.getApvts().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    used.loadPreset (128);

    for (int i = params::kNumFirstReleaseParameters; i < params::kNumParameters; ++i)
    {
        const auto& row = params::kParameterTable[(size_t) i];
        EXPECT_EQ (used.getApvts().getRawParameterValue (row.id)->load(), row.defaultValue)
            << row.id;
    }

    FmSynthAudioProcessor fresh;
    fresh.loadPreset (128);
    // The samples must be equal, not just close. This also catches a leftover of the earlier
    // settings that the parameter values checked above would not show.
    EXPECT_EQ (render (used), render (fresh));
}
