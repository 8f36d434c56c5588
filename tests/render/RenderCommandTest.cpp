// velmora-render run as a program on fixtures the tests make: lengths, timing,
// sample-exact agreement with the processor driven directly, parameter
// overrides, channel counts, tails and presets.
#include "RenderTestSupport.h"
#include "presets/FactoryPresets.h"
#include "presets/UserPresetFormat.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace rendertest;

namespace
{
// What a run of the program needs, in a folder of its own. The home folder is where the program
// looks for user presets, so the tests don't depend on those of the person running them.
struct Fixture
{
    juce::File folder;
    juce::File home;
    juce::File midi;
};

Fixture makeFixture (const juce::String& name)
{
    Fixture f;
    f.folder = freshFolder (name);
    f.home = f.folder.getChildFile ("home");
    f.home.createDirectory();
    f.midi = f.folder.getChildFile ("two-notes.mid");
    writeTwoNoteMidiFile (f.midi);
    return f;
}

// Renders the fixture with extra arguments and reads the result back.
Wav renderFixture (const Fixture& f, const juce::String& outName,
                   const std::vector<juce::String>& extra)
{
    const auto out = f.folder.getChildFile (outName);
    std::vector<juce::String> args { "--midi", f.midi.getFullPathName(), "--out",
                                     out.getFullPathName() };
    // The extra arguments follow the input and output, so each test states only the options it is
    // about.
    args.insert (args.end(), extra.begin(), extra.end());
    const auto r = runRender (args, f.home);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns nothing.
    // After a failed run the file is still read, so callers check its length before they rely on
    // it.
    EXPECT_EQ (r.exitCode, 0) << r.err;
    return readWav (out);
}

// The mean square over all channels from sample from up to but not including to, which must be
// greater than from. A constant 0.1 gives 0.01, so -20 dB.
double rmsDbOf (const juce::AudioBuffer<float>& a, int from, int to)
{
    double sum = 0.0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = from; i < to; ++i)
            sum += (double) a.getSample (ch, i) * a.getSample (ch, i);
    // The floor turns silence into -300 dB, which still compares as a number where the logarithm
    // of 0 would be minus infinity.
    return 10.0 * std::log10 (std::max (1.0e-30, sum / ((to - from) * a.getNumChannels())));
}

// Looks only at the values a preset overrides, so a parameter left at its default is not seen.
// Returns -1 when no preset qualifies, which the caller has to check.
int firstPresetWith (const char* paramId, float above)
{
    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        for (const auto& o : presets::getOverrides (presets::kFactoryPresets[(size_t) i]))
            if (juce::String (o.paramId) == paramId && o.value > above)
                return i;
    return -1;
}
} // namespace

//==============================================================================
struct LengthCase
{
    const char* label;
    int sampleRate;
    int blockSize;
    double tail;
};

// Names the case in test listings.
void PrintTo (const LengthCase& c, std::ostream* os)
{
    *os << c.label;
}

class RenderLength : public testing::TestWithParam<LengthCase>
{
};

TEST_P (RenderLength, IsTheLastEventPlusTheTailAsFloatWav)
{
    const auto c = GetParam();
    const auto f = makeFixture ("length");
    const auto wav =
        renderFixture (f, "out.wav",
                       { "--sample-rate", juce::String (c.sampleRate), "--block-size",
                         juce::String (c.blockSize), "--tail", juce::String (c.tail) });

    EXPECT_EQ (wav.sampleRate, c.sampleRate);
    EXPECT_EQ (wav.bitsPerSample, 32);
    EXPECT_TRUE (wav.floatingPoint);
    EXPECT_EQ (wav.audio.getNumChannels(), 2);
    // The end and the tail are rounded to samples one by one and then added, and the program has
    // to do the same to match. With the end at 2 s, 48000 Hz and a tail of 0.25 s, that is 96000 +
    // 12000 = 108000 samples.
    EXPECT_EQ (wav.audio.getNumSamples(), std::llround (kTwoNoteFixtureEndSeconds * c.sampleRate) +
                                              std::llround (c.tail * c.sampleRate));
}

// The cases cover blocks that don't fit the length: at 96000 Hz, 3.5 s are 336000 samples, or 82
// blocks of 4096 and 128 samples more. A renderer that wrote whole blocks only would give a wrong
// length.
INSTANTIATE_TEST_SUITE_P (RatesBlocksAndTails, RenderLength,
                          testing::Values (LengthCase { "default_rate", 48000, 512, 0.25 },
                                           LengthCase { "no_tail", 44100, 100, 0.0 },
                                           LengthCase { "large_blocks", 96000, 4096, 1.5 },
                                           LengthCase { "one_sample_blocks", 22050, 1, 0.1 }),
                          [] (const testing::TestParamInfo<LengthCase>& info)
                          { return std::string (info.param.label); });

TEST (RenderMidiFile, SilentBeforeTheFirstNoteAndSoundingAtEachNote)
{
    const auto f = makeFixture ("timing");
    const auto wav = renderFixture (f, "out.wav", { "--tail", "0.5" });
    const auto& a = wav.audio;
    ASSERT_GT (a.getNumSamples(), 0);

    const int firstNote = 24000; // 0.5 s at 48 kHz
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        EXPECT_EQ (a.getMagnitude (ch, 0, firstNote), 0.0f) << "channel " << ch;

    // The first 20 ms of each note, after the 120 bpm and the 60 bpm parts of the
    // tempo map, and the gap after the first note's release.
    EXPECT_GT (rmsDbOf (a, firstNote, firstNote + 960), -30.0);
    // Sample 72000 is 1.5 s at 48 kHz.
    EXPECT_GT (rmsDbOf (a, 72000, 72000 + 960), -30.0);
    // Compares the last 20 ms before the second note with its first 20 ms. The rise of 6 dB pins
    // the start to this point, since a note that came earlier would already sound in the first
    // window.
    EXPECT_LT (rmsDbOf (a, 72000 - 960, 72000), rmsDbOf (a, 72000, 72000 + 960) - 6.0)
        << "the second note starts at 1.5 s, over the first one's release";
}

TEST (RenderMidiFile, PrintsTheRenderTimeAndRealTimeFactor)
{
    const auto f = makeFixture ("report");
    const auto out = f.folder.getChildFile ("out.wav");
    // Calls runRender itself because renderFixture gives back only the audio, and here the printed
    // text is what is tested.
    const auto r = runRender (
        { "--midi", f.midi.getFullPathName(), "--tail", "0", "--out", out.getFullPathName() },
        f.home);
    ASSERT_EQ (r.exitCode, 0) << r.err;
    EXPECT_NE (r.out.find ("Rendered in"), std::string::npos) << r.out;
    EXPECT_NE (r.out.find ("x real time"), std::string::npos) << r.out;
    // The program's stderr is captured by the test, so it is not a terminal and has to stay empty.
    EXPECT_EQ (r.err, "") << "no progress bar when stderr is not a terminal";
}

//==============================================================================
struct DirectCase
{
    const char* label;
    // presetArg goes to the program and presetIndex to the direct render. Nothing ties them
    // together, so a new case must make both name the same sound, as "Warm Pad" and 20 do.
    juce::String presetArg; // empty: no preset
    int presetIndex;        // -1: no preset
    // Pairs of parameter id and value, given to both renders.
    std::vector<std::pair<juce::String, float>> params;
    int sampleRate;
    int blockSize;
    int channels;
};

// Names the case in test listings.
void PrintTo (const DirectCase& c, std::ostream* os)
{
    *os << c.label;
}

class RenderMatchesProcessor : public testing::TestWithParam<DirectCase>
{
};

// Renders the same notes twice, once through the program and its WAV file and once by driving the
// processor in this process, and allows no difference between the two.
TEST_P (RenderMatchesProcessor, SampleForSample)
{
    const auto& c = GetParam();
    const auto f = makeFixture (juce::String ("direct-") + c.label);
    const double tail = 0.75;

    std::vector<juce::String> args { "--sample-rate", juce::String (c.sampleRate),
                                     "--block-size",  juce::String (c.blockSize),
                                     "--tail",        juce::String (tail) };
    if (c.presetArg.isNotEmpty())
        args.insert (args.end(), { "--preset", c.presetArg });
    // The value travels as text to the program but as a float to renderDirectly, so writing and
    // parsing it must give back the same float or the samples part.
    for (const auto& [id, value] : c.params)
        args.insert (args.end(), { "--param", id + "=" + juce::String (value) });
    if (c.channels == 1)
        args.push_back ("--mono");

    const auto wav = renderFixture (f, "out.wav", args);
    // The length rule of the RenderLength test again: it tells the direct render how far to go and
    // is then checked against the file.
    const int total = (int) (std::llround (kTwoNoteFixtureEndSeconds * c.sampleRate) +
                             std::llround (tail * c.sampleRate));
    const auto direct = renderDirectly (c.presetIndex, c.params, twoNoteFixtureNotes(),
                                        c.sampleRate, c.blockSize, c.channels, total);

    ASSERT_EQ (wav.audio.getNumChannels(), c.channels);
    // Stops on a different length, so the comparison below runs on buffers of the same shape.
    ASSERT_EQ (wav.audio.getNumSamples(), total);
    // firstDifference gives -1 when no sample differs, here and in the tests below.
    EXPECT_EQ (firstDifference (wav.audio, direct), -1);
    EXPECT_GT (direct.getMagnitude (0, total), 0.01f) << "the comparison is of sound, not silence";
}

// The mono case also ends on a partial block: 2.75 s at 44100 Hz are 121275 samples, or 121 blocks
// of 1000 and 275 samples more.
INSTANTIATE_TEST_SUITE_P (
    PresetsParamsBlocksAndChannels, RenderMatchesProcessor,
    testing::Values (
        DirectCase { "defaults", "", -1, {}, 48000, 512, 2 },
        DirectCase { "keys_by_index_small_blocks", "17", 17, {}, 48000, 64, 2 },
        DirectCase { "pad_by_name_odd_blocks_mono", "Warm Pad", 20, {}, 44100, 1000, 1 },
        DirectCase {
            "preset_then_params",
            "100",
            100,
            { { "filter_type", 1.0f }, { "filter_cutoff", 700.0f }, { "op1_coarse", 2.0f } },
            48000,
            512,
            2 },
        DirectCase { "params_without_preset",
                     "",
                     -1,
                     { { "algorithm", 1.0f }, { "op2_level", 0.4f }, { "rev_mix", 0.3f } },
                     32000,
                     256,
                     2 }),
    [] (const testing::TestParamInfo<DirectCase>& info) { return std::string (info.param.label); });

TEST (RenderParam, MasterOverrideScalesEverySample)
{
    // master is the last gain in the chain: at 0.4 every sample is exactly half
    // of the sample at the default 0.8 (0.8f is exactly 2 x 0.4f).
    const auto f = makeFixture ("master");
    // The tail is fixed for both renders. The default tail ends at an absolute level, which the
    // softer render would reach sooner, and the two files could then differ in length.
    const auto normal = renderFixture (f, "normal.wav", { "--preset", "20", "--tail", "0.5" });
    const auto half = renderFixture (
        f, "half.wav", { "--preset", "20", "--param", "master=0.4", "--tail", "0.5" });

    ASSERT_EQ (half.audio.getNumSamples(), normal.audio.getNumSamples());
    // In two silent files every sample would be half of the other as well, so the sound is checked
    // first.
    ASSERT_GT (normal.audio.getMagnitude (0, 0, normal.audio.getNumSamples()), 0.01f);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < normal.audio.getNumSamples(); ++i)
            ASSERT_EQ (half.audio.getSample (ch, i) * 2.0f, normal.audio.getSample (ch, i))
                << "channel " << ch << " sample " << i;
}

TEST (RenderChannels, MonoIsOneChannelEqualToTheLeftOfStereo)
{
    // Voices are centred, so the mono output is the stereo output's left side;
    // with stereo effects the right side differs.
    const int stereoPreset = firstPresetWith ("cho_mix", 0.1f);
    // Without a stereo effect both sides could be the same, and the last check of this test would
    // have nothing to find.
    ASSERT_GE (stereoPreset, 0) << "no factory preset with chorus";

    const auto f = makeFixture ("mono");
    const auto preset = juce::String (stereoPreset);
    // Both renders get the same fixed tail, so that their lengths don't depend on when each falls
    // quiet.
    const auto stereo = renderFixture (f, "stereo.wav", { "--preset", preset, "--tail", "1" });
    const auto mono =
        renderFixture (f, "mono.wav", { "--preset", preset, "--tail", "1", "--mono" });

    ASSERT_EQ (stereo.audio.getNumChannels(), 2);
    ASSERT_EQ (mono.audio.getNumChannels(), 1);
    ASSERT_EQ (mono.audio.getNumSamples(), stereo.audio.getNumSamples());

    // The left side is copied into a buffer of one channel, so it can be compared with the mono
    // file as a whole.
    juce::AudioBuffer<float> left (1, stereo.audio.getNumSamples());
    left.copyFrom (0, 0, stereo.audio, 0, 0, left.getNumSamples());
    EXPECT_EQ (firstDifference (mono.audio, left), -1);

    juce::AudioBuffer<float> right (1, stereo.audio.getNumSamples());
    right.copyFrom (0, 0, stereo.audio, 1, 0, right.getNumSamples());
    // This gives the check above its meaning: where left and right are equal, a mono file made
    // from their average would also match the left.
    EXPECT_NE (firstDifference (left, right), -1) << "preset " << stereoPreset << " is stereo";
}

//==============================================================================
TEST (RenderTail, DefaultTailEndsAfterAHundredMillisecondsBelowMinus90Dbfs)
{
    const auto f = makeFixture ("quiet-tail");
    // No --tail is given, so the program decides by itself when to stop.
    const auto wav = renderFixture (f, "out.wav", {});
    const auto& a = wav.audio;
    const int lastEvent = 96000;
    // 100 ms at 48 kHz; the last event is at sample 96000, which is 2 s.
    const int quietRun = 4800;
    const float quiet = gainOf (-90.0);

    // Makes sure that a whole quiet run fits after the last event, so the indices below can't
    // become negative.
    ASSERT_GT (a.getNumSamples(), lastEvent + quietRun);
    // 480000 samples are 10 s, the longest the program goes on after the last event.
    ASSERT_LE (a.getNumSamples(), lastEvent + 480000);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_LT (a.getMagnitude (ch, a.getNumSamples() - quietRun, quietRun), quiet);

    // The sample just before the quiet run. In a file of 120000 samples the run is 115200 to
    // 119999, and sample 115199 must still reach -90 dBFS in one of the channels. If it didn't,
    // the render should have stopped earlier.
    const int beforeRun = a.getNumSamples() - quietRun - 1;
    EXPECT_GE (
        std::max (std::abs (a.getSample (0, beforeRun)), std::abs (a.getSample (1, beforeRun))),
        quiet)
        << "the quiet run starts right after the last sample above -90 dBFS";
}

TEST (RenderTail, ANoteNeverReleasedStopsTenSecondsAfterTheLastEvent)
{
    const auto f = makeFixture ("endless");
    juce::MidiMessageSequence held;
    held.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    // With no tempo event a MIDI file runs at 120 bpm, so 480 ticks of 480 per quarter note are
    // half a second. The controller makes the last event something other than the note, which
    // shows that the limit counts from the last event of the file.
    held.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 480); // 0.5 s at 120 bpm
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (held);
    {
        juce::FileOutputStream out (f.midi);
        // A FileOutputStream opens an existing file at its end, so without the rewind and the
        // truncation the new data would follow the two-note file that makeFixture wrote.
        out.setPosition (0);
        out.truncate();
        ASSERT_TRUE (midi.writeTo (out));
    }

    const auto wav = renderFixture (f, "out.wav", { "--sample-rate", "8000" });
    // At 8000 Hz the last event is at sample 4000 and 10 s are 80000 samples. The low rate keeps
    // this long render cheap.
    EXPECT_EQ (wav.audio.getNumSamples(), 4000 + 80000);
}

struct PhraseCase
{
    const char* name;
    // Where the phrase ends, without the tail.
    double endSeconds;
};

// Names the case in test listings.
void PrintTo (const PhraseCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderPhrase : public testing::TestWithParam<PhraseCase>
{
};

TEST_P (RenderPhrase, SoundsFromTheStartAndLastsThroughItsEnd)
{
    const auto c = GetParam();
    const auto f = makeFixture (juce::String ("phrase-") + c.name);
    const auto out = f.folder.getChildFile ("out.wav");
    // The notes come from --phrase and not from a MIDI file, so this doesn't go through
    // renderFixture.
    const auto r =
        runRender ({ "--phrase", c.name, "--tail", "0.2", "--out", out.getFullPathName() }, f.home);
    ASSERT_EQ (r.exitCode, 0) << r.err;

    const auto wav = readWav (out);
    // Here the end and the tail are added first and then rounded: for the arp, 1.97 s give 94560
    // samples.
    EXPECT_EQ (wav.audio.getNumSamples(), std::llround ((c.endSeconds + 0.2) * 48000));
    EXPECT_GT (rmsDbOf (wav.audio, 0, 960), -40.0) << "every phrase starts on its first note";
}

INSTANTIATE_TEST_SUITE_P (
    BuiltIn, RenderPhrase,
    testing::Values (PhraseCase { "chord", 2.0 }, PhraseCase { "arp", 1.77 },
                     PhraseCase { "bass", 1.95 }, PhraseCase { "single", 1.0 },
                     PhraseCase { "melody", 1.98 }, PhraseCase { "strikes", 2.1 },
                     PhraseCase { "held", 2.0 }, PhraseCase { "legato", 3.3 }),
    [] (const testing::TestParamInfo<PhraseCase>& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
// A user preset file with the overrides of a factory preset, and a master
// volume that recall must ignore.
void writePresetFileLike (int factoryIndex, const juce::File& file)
{
    juce::String text;
    text << presets::kUserPresetHeader << "\n# written by the renderer tests\n";
    // The values are written with the preset format's own function and must read back as the same
    // floats, because the tests compare the resulting sound sample for sample.
    for (const auto& o : presets::getOverrides (presets::kFactoryPresets[(size_t) factoryIndex]))
        text << o.paramId << " = " << presets::formatPresetValue (o.value) << "\n";
    // If the program did take this value over, the render would have another level than the one by
    // index and the comparison would fail.
    text << "master = 0.3\n";
    // The user presets folder doesn't exist yet in a new home folder.
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
}

// Every path under folder with its size and modification time.
std::vector<std::string> filesUnder (const juce::File& folder)
{
    std::vector<std::string> files;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                juce::File::FollowSymlinks::no))
        files.push_back ((f.getFullPathName() + " " + juce::String (f.getSize()) + " " +
                          juce::String (f.getLastModificationTime().toMilliseconds()))
                             .toStdString());
    // The order in which a folder is listed is not fixed, so the entries are sorted to make two
    // lists comparable.
    std::sort (files.begin(), files.end());
    return files;
}
} // namespace

TEST (RenderPresets, ListShowsTheBankThenTheUserPresets)
{
    const auto f = makeFixture ("list");
    // Zebra Keys is written before Amber Bass, so a list in the order of creation would fail the
    // last two checks.
    writePresetFileLike (3, userPresetsFolderIn (f.home).getChildFile ("Zebra Keys.velmora"));
    writePresetFileLike (5, userPresetsFolderIn (f.home).getChildFile ("Amber Bass.velmora"));

    const auto r = runRender ({ "--list-presets" }, f.home);
    ASSERT_EQ (r.exitCode, 0) << r.err;

    juce::StringArray lines;
    lines.addLines (r.out);
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), presets::kNumFactoryPresets + 2);

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
    {
        const auto& p = presets::kFactoryPresets[(size_t) i];
        auto fields = juce::StringArray::fromTokens (lines[i], " ", "");
        // Columns are padded with several spaces, which split into empty fields; without them,
        // field 1 is the category.
        fields.removeEmptyStrings();
        EXPECT_EQ (fields[0], juce::String (i));
        EXPECT_EQ (fields[1], p.category);
        // A name may contain spaces, so it is read as all that follows the category and not as one
        // field. Only the index stands before the category, so its first occurrence in the line is
        // the column itself.
        EXPECT_EQ (lines[i].fromFirstOccurrenceOf (p.category, false, false).trim(), p.name);
    }

    // User presets are numbered on from the bank, which holds 128 presets with the indices 0 to
    // 127. These lines have to change when the bank grows.
    EXPECT_EQ (lines[128].trim(), "128  User    Amber Bass") << "user presets in name order";
    EXPECT_EQ (lines[129].trim(), "129  User    Zebra Keys");
}

TEST (RenderPresets, EveryWayOfNamingASoundRendersTheSameSamples)
{
    const auto f = makeFixture ("naming");
    const int index = 17;
    const auto name = juce::String (presets::kFactoryPresets[(size_t) index].name);
    const auto presetFile = f.folder.getChildFile ("copy.velmora");
    writePresetFileLike (index, presetFile);
    writePresetFileLike (index, userPresetsFolderIn (f.home).getChildFile ("My Copy.velmora"));
    // Taken after the test has written its own preset and before the first render, so a difference
    // at the end can only come from the program.
    const auto configBefore = filesUnder (f.home);

    const std::vector<juce::String> tail { "--tail", "0.3" };
    // Adds the same fixed tail to each command, so that the five renders differ only in how the
    // sound is named.
    auto with = [&] (std::vector<juce::String> a)
    {
        a.insert (a.end(), tail.begin(), tail.end());
        return a;
    };

    const auto byIndex =
        renderFixture (f, "index.wav", with ({ "--preset", juce::String (index) }));
    const auto byName = renderFixture (f, "name.wav", with ({ "--preset", name }));
    const auto byFile =
        renderFixture (f, "file.wav", with ({ "--preset-file", presetFile.getFullPathName() }));
    const auto byUserName = renderFixture (f, "user.wav", with ({ "--preset", "My Copy" }));
    // The first index after the bank, which is the one user preset in this home folder.
    const auto byUserIndex = renderFixture (f, "user-index.wav", with ({ "--preset", "128" }));

    // Guards the four comparisons below, since empty files would agree with each other.
    ASSERT_GT (byIndex.audio.getNumSamples(), 0);
    EXPECT_EQ (firstDifference (byName.audio, byIndex.audio), -1);
    EXPECT_EQ (firstDifference (byFile.audio, byIndex.audio), -1)
        << "a preset file recalls like the bank and keeps the default master";
    EXPECT_EQ (firstDifference (byUserName.audio, byIndex.audio), -1);
    EXPECT_EQ (firstDifference (byUserIndex.audio, byIndex.audio), -1);
    EXPECT_EQ (filesUnder (f.home), configBefore) << "the user's folder is only read";
}

// The output limiter is on unless --limiter off: Sub Boom's bass phrase peaks above 0 dBFS
// without it and at most at 0 dBFS with it, and the two files agree sample for sample up to
// the first sample above the threshold.
TEST (RenderLimiter, OnByDefaultAndOffOnRequest)
{
    const auto home = freshFolder ("limiter-home");
    std::vector<Wav> wavs;

    // The empty string stands for a run without the option. The order fixes the indices used
    // below: 0 is the default, 1 is on and 2 is off.
    for (const char* limiter : { "", "on", "off" })
    {
        const auto out = freshFolder (juce::String ("limiter-") + limiter).getChildFile ("out.wav");
        std::vector<juce::String> args {
            "--preset", "Sub Boom", "--phrase", "bass",
            "--tail",   "0.5",      "--out",    out.getFullPathName()
        };
        if (juce::String (limiter).isNotEmpty())
            args.insert (args.end(), { "--limiter", limiter });
        const auto r = runRender (args, home);
        ASSERT_EQ (r.exitCode, 0) << r.err;
        wavs.push_back (readWav (out));
    }

    auto peakOf = [] (const Wav& w)
    {
        return std::max (w.audio.getMagnitude (0, 0, w.audio.getNumSamples()),
                         w.audio.getMagnitude (1, 0, w.audio.getNumSamples()));
    };

    EXPECT_LE (peakOf (wavs[0]), 1.0f);
    EXPECT_EQ (firstDifference (wavs[0].audio, wavs[1].audio), -1) << "on is the default";
    // 1.5 is about 3.5 dB over full scale, so the phrase gives the limiter real work and the check
    // of the first two files means something.
    EXPECT_GT (peakOf (wavs[2]), 1.5f) << "without the limiter the phrase clips";

    // Starts at the length, meaning no crossing yet. The loop ends after the first sample at which
    // either channel is over.
    int firstOver = wavs[2].audio.getNumSamples();
    for (int i = 0; i < wavs[2].audio.getNumSamples() && firstOver == wavs[2].audio.getNumSamples();
         ++i)
        for (int ch = 0; ch < 2; ++ch)
            if (std::abs (wavs[2].audio.getSample (ch, i)) > 0.8912f)
                firstOver = i;
    const int differs = firstDifference (wavs[0].audio, wavs[2].audio);
    // Equal files would give -1 and fail as well, so this also requires that the limiter changed
    // something.
    EXPECT_GE (differs, firstOver);
}
