// Channel pressure and polyphonic aftertouch in a MIDI file reach the synthesiser through
// velmora-render: with the pressure amounts up they change the sound, with them at 0 (their
// defaults) the render is the same as without the messages, sample for sample.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace rendertest;

namespace
{
// One held A3, with or without pressure messages rising through it.
void writePressureFile (const juce::File& file, bool channelPressure, bool aftertouch)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);

    for (int step = 1; step <= 16; ++step)
    {
        const int value = step * 8 - 1;
        const double tick = 60.0 * step;

        if (channelPressure)
            track.addEvent (juce::MidiMessage::channelPressureChange (1, value), tick);
        if (aftertouch)
            track.addEvent (juce::MidiMessage::aftertouchChange (1, 57, value), tick);
    }

    track.addEvent (juce::MidiMessage::noteOff (1, 57), 1920); // 2 s at 120 bpm
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (960);
    midi.addTrack (track);

    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (midi.writeTo (out, 1));
}
} // namespace

TEST (RenderPressure, ChannelPressureAndAftertouchReachTheSynth)
{
    struct Case
    {
        const char* what;
        bool channelPressure, aftertouch;
        const char* param; // the pressure amount turned up, or nullptr for none
        bool changes;
    };

    const Case cases[] = {
        { "channel pressure, vibrato", true, false, "pressure_vibrato=1", true },
        { "aftertouch, brightness", false, true, "pressure_brightness=1", true },
        { "aftertouch, vibrato", false, true, "pressure_vibrato=1", true },
        { "channel pressure, amounts at 0", true, false, nullptr, false },
        { "aftertouch, amounts at 0", false, true, nullptr, false },
    };

    const auto folder = freshFolder ("pressure");
    const auto home = folder.getChildFile ("home");
    home.createDirectory();

    const auto render = [&] (const juce::File& midi, const char* param, const char* name)
    {
        const auto out = folder.getChildFile (juce::String (name) + ".wav");
        std::vector<juce::String> args {
            "--preset", "Vintage EP", "--midi", midi.getFullPathName(),
            "--tail",   "0.3",        "--out",  out.getFullPathName()
        };
        if (param != nullptr)
        {
            args.push_back ("--param");
            args.push_back (param);
        }
        const auto r = runRender (args, home);
        EXPECT_EQ (r.exitCode, 0) << r.err;
        return readWav (out).audio;
    };

    const auto plainFile = folder.getChildFile ("plain.mid");
    writePressureFile (plainFile, false, false);

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.getChildFile ("case" + juce::String (n) + ".mid");
        writePressureFile (file, c.channelPressure, c.aftertouch);
        const auto pressed = render (file, c.param, ("pressed" + juce::String (n)).toRawUTF8());
        const auto plain = render (plainFile, c.param, ("plain" + juce::String (n)).toRawUTF8());
        ++n;

        ASSERT_GT (plain.getNumSamples(), 48000);
        ASSERT_EQ (pressed.getNumSamples(), plain.getNumSamples());
        EXPECT_EQ (firstDifference (pressed, plain) >= 0, c.changes);
    }
}
