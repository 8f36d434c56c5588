// velmora-render in a Scala tuning: the shipped scale files, a 19-tone equal
// scale run measured by its pitch (the WAV is kept in the test output folder),
// and the options' errors.
#include "RenderTestSupport.h"

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rendertest;

namespace
{
const juce::File kTunings (VELMORA_TUNINGS_DIR);

// One note a quarter second long every half second, from `first` up `count` keys.
juce::File writeScaleRun (const juce::File& folder, int first, int count)
{
    juce::MidiMessageSequence track;
    // The file carries no tempo event, so the MIDI default of 120 bpm applies: two beats of 960
    // ticks each second. Key number 3 of the run thus starts at 1.5 s, tick 2880.
    const double ticksPerSecond = 960.0 * 2.0; // 120 bpm, 960 ticks a beat
    for (int i = 0; i < count; ++i)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, first + i, (juce::uint8) 100),
                        (0.5 * i) * ticksPerSecond);
        track.addEvent (juce::MidiMessage::noteOff (1, first + i),
                        (0.5 * i + 0.25) * ticksPerSecond);
    }
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    const auto f = folder.getChildFile ("scale-run.mid");
    juce::FileOutputStream out (f);
    // The stream opens at the end of an existing file; rewinding and truncating replaces the old
    // contents instead of appending to them.
    out.setPosition (0);
    out.truncate();
    file.writeTo (out);
    return f;
}

// Measures pitch from the upward zero crossings of channel 0 between start and start + num, which
// must lie inside the buffer. It holds only for a waveform that rises through zero once per
// period.
double zeroCrossingHz (const juce::AudioBuffer<float>& b, int start, int num, double rate)
{
    const float* d = b.getReadPointer (0);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = start + 1; i < start + num; ++i)
        if (d[i - 1] < 0.0f && d[i] >= 0.0f)
        {
            // The crossing is placed between the two samples by a straight line: with -0.25 at
            // sample 100 and 0.75 at 101 it lies at 100.25. The condition above makes the divisor
            // greater than zero.
            const double t = (i - 1) + (double) -d[i - 1] / (double) (d[i] - d[i - 1]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    // N crossings enclose N - 1 periods. Fewer than two enclose none, so silence gives 0 instead
    // of a division by zero.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// Option pairs to append to a render's arguments. They leave op1 as the only operator with a level
// set above 0, for a tone simple enough for zeroCrossingHz.
const std::vector<juce::String> kPureSine { "--param", "algorithm=0", "--param", "op2_level=0",
                                            "--param", "op3_level=0", "--param", "op4_level=0",
                                            "--param", "rev_mix=0",   "--param", "cho_mix=0",
                                            "--param", "dly_mix=0",   "--param", "op1_level=0.8" };
} // namespace

TEST (RenderTuning, EveryShippedFileLoads)
{
    FmSynthAudioProcessor processor;
    const auto map = kTunings.getChildFile ("a432.kbm");
    juce::String mapText;
    // Reading and loading report errors as text, so an empty string means success.
    ASSERT_EQ (ProcessorTuning::readFile (map, mapText), "");

    int scales = 0;
    for (const auto& scl : kTunings.findChildFiles (juce::File::findFiles, false, "*.scl"))
    {
        juce::String text;
        ASSERT_EQ (ProcessorTuning::readFile (scl, text), "") << scl.getFileName();
        // Each scale is loaded first without a keyboard map and then with one, as both uses are
        // allowed. The frequency check below sees the result of the second load, where the map
        // must put note 69 at 432 Hz whatever the scale's steps are.
        EXPECT_EQ (processor.getTuning().load (text, {}), "") << scl.getFileName();
        EXPECT_EQ (processor.getTuning().load (text, mapText), "") << scl.getFileName();
        EXPECT_FLOAT_EQ (processor.getTuning().getTable().load()->frequency[69], 432.0f);
        ++scales;
    }
    // Without this a missing or empty folder would pass, as the loop would have nothing to check.
    EXPECT_GE (scales, 4);
}

TEST (RenderTuning, ANineteenToneScaleRunStepsByANineteenthOfAnOctave)
{
    const auto folder = freshFolder ("tuning-19-edo");
    const auto home = folder.getChildFile ("home");
    home.createDirectory();
    // Twenty keys from 60 to 79 cover 19 steps, so the last one must sound a full octave above the
    // first.
    const auto midi = writeScaleRun (folder, 60, 20);
    const auto out = folder.getChildFile ("19-edo-scale-run.wav");

    std::vector<juce::String> args {
        "--midi", midi.getFullPathName(),
        "--scl",  kTunings.getChildFile ("19-edo.scl").getFullPathName(),
        "--out",  out.getFullPathName(),
        "--mono"
    };
    args.insert (args.end(), kPureSine.begin(), kPureSine.end());
    const auto r = runRender (args, home);
    ASSERT_EQ (r.exitCode, 0) << r.err;

    const auto wav = readWav (out);
    // The last window measured below ends at 9.5 + 0.05 + 0.18 = 9.73 s, so a render longer than
    // 10 s keeps every read inside the buffer.
    ASSERT_GT (wav.audio.getNumSamples(), (int) (10.0 * wav.sampleRate));

    // Middle C is degree 0 and note 69 (nine steps up) sounds at 440 Hz.
    const double c = 440.0 / std::exp2 (9.0 / 19.0);
    for (int i = 0; i < 20; ++i)
    {
        // Each note lasts 0.25 s. The window runs from 0.05 s to 0.23 s after its start, which
        // skips the onset and stops before the release.
        const int start = (int) ((0.5 * i + 0.05) * wav.sampleRate);
        const double hz =
            zeroCrossingHz (wav.audio, start, (int) (0.18 * wav.sampleRate), wav.sampleRate);
        // The tolerance is a ratio of 0.2 %, about 3.5 cents, against some 63 cents for one step
        // of this scale, so a neighbouring degree cannot pass.
        EXPECT_NEAR (hz / (c * std::exp2 (i / 19.0)), 1.0, 2e-3) << "note " << 60 + i;
    }
}

TEST (RenderTuning, BadTuningOptionsAreOneLineErrorsWithoutOutput)
{
    const auto folder = freshFolder ("tuning-errors");
    const auto home = folder.getChildFile ("home");
    home.createDirectory();
    const auto bad = folder.getChildFile ("bad.scl");
    // The file announces 3 pitches but gives only one, which is where the "1 of its 3" in the
    // expected error comes from.
    ASSERT_TRUE (bad.replaceWithText ("Bad\n3\n100.0\n"));
    const auto out = folder.getChildFile ("out.wav");

    struct Case
    {
        std::vector<juce::String> args;
        // Only a part of the expected stderr text; the newline count below is what limits the
        // message to one line.
        const char* error;
    };
    const Case cases[] = {
        { { "--kbm", kTunings.getChildFile ("a432.kbm").getFullPathName() },
          "--kbm goes with --scl" },
        { { "--scl", bad.getFullPathName() },
          "cannot use the tuning: Scale: the scale file ends after 1 of its 3 pitches" },
        { { "--scl", folder.getChildFile ("none.scl").getFullPathName() },
          "cannot use the scale: none.scl does not exist" },
        { { "--scl", "/dev/zero" }, "cannot use the scale: zero is not a regular file" },
    };

    for (const auto& c : cases)
    {
        // The phrase and output options are the same for all cases, so what differs between the
        // runs is the tuning options.
        std::vector<juce::String> args { "--phrase", "single", "--out", out.getFullPathName() };
        args.insert (args.end(), c.args.begin(), c.args.end());
        const auto r = runRender (args, home);
        EXPECT_NE (r.exitCode, 0);
        EXPECT_NE (r.err.find (c.error), std::string::npos) << r.err;
        // Exactly one newline means the message is a single line and is properly ended.
        EXPECT_EQ (std::count (r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The cases share one output path, so a file left by one of them would also fail those
        // after it.
        EXPECT_FALSE (out.exists());
    }
}
