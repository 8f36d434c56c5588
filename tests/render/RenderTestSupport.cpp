/*
 * Runs the built renderer as a separate process and gives tests two things to compare its output
 * with: a MIDI fixture with known note times, and a processor driven block by block in the test
 * itself. Each renderer run goes through the shell, with arguments quoted, HOME redirected and
 * both output streams caught in files that are read back and then deleted. WAV results return as
 * float buffers, which can be compared bit for bit with a direct render. Scratch folders are named
 * after the running test and emptied on every request, so a test must ask for a given name only
 * once while it still needs the contents.
 */
#include "RenderTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace rendertest
{
std::string shellQuote (const juce::String& s)
{
    // Nothing is special inside single quotes except the closing quote, so each one in the text
    // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    return "'" + s.replace ("'", "'\\''").toStdString() + "'";
}

juce::File freshFolder (const juce::String& name)
{
    // Named after the running test as well, so tests run in parallel never share one.
    juce::String test ("no-test");

    // There is no current test outside a running one, for example while globals are built; the
    // name then stays "no-test".
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
        test = juce::String (info->test_suite_name()) + "." + info->name();

    // The permission tests' unprivileged run names a folder of its own: the
    // build's output folder belongs to root there.
    const char* override = std::getenv ("VELMORA_RENDER_TEST_OUTPUT");
    // A variable that is set but empty counts as unset, otherwise the root would be an empty path.
    const juce::File root (override != nullptr && *override != 0
                               ? juce::String (override)
                               : juce::String (VELMORA_RENDER_TEST_OUTPUT_DIR));
    // Parameterised tests have slashes in their names. They become dashes here, so the name stays
    // a single folder level.
    const auto folder =
        root.getChildFile (juce::File::createLegalFileName (test.replace ("/", "-")))
            .getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

RunResult runRender (const std::vector<juce::String>& args, const juce::File& home)
{
    return runRenderAfter ("", args, home);
}

RunResult runRenderAfter (const std::string& shellPrefix, const std::vector<juce::String>& args,
                          const juce::File& home)
{
    // This empties "run-output" of the running test, so a test must not keep files of its own
    // under that name.
    const auto io = freshFolder ("run-output");
    const auto outFile = io.getChildFile ("stdout");
    const auto errFile = io.getChildFile ("stderr");

    // A render that hangs (on a FIFO, say) fails the test after two minutes
    // instead of holding the whole run.
    std::string command = shellPrefix + "HOME=" + shellQuote (home.getFullPathName()) +
                          " timeout 120 " + shellQuote (VELMORA_RENDER_EXECUTABLE);

    for (const auto& a : args)
        command += " " + shellQuote (a);

    // The redirections belong to the last command only: output of the shell prefix is not
    // captured. With stdin at /dev/null the renderer cannot wait for input from the terminal.
    command += " </dev/null >" + shellQuote (outFile.getFullPathName()) + " 2>" +
               shellQuote (errFile.getFullPathName());

    RunResult r;
    const int status = std::system (command.c_str());
    // std::system returns a wait status, not an exit code. A shell that did not exit normally
    // gives -1, and a run stopped by the time limit gives 124, the code of timeout, so both fail a
    // check for 0.
    r.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    r.out = outFile.loadFileAsString().toStdString();
    r.err = errFile.loadFileAsString().toStdString();
    io.deleteRecursively();
    return r;
}

juce::File userPresetsFolderIn (const juce::File& home)
{
    return home.getChildFile (".config/Zorvek/Velmora/User Presets");
}

std::vector<TimedNote> twoNoteFixtureNotes()
{
    // These times must stay in step with the ticks in writeTwoNoteMidiFile, since both describe
    // the same notes.
    return { { 60, 100, 0.5, 1.0 }, { 67, 90, 1.5, 2.0 } };
}

void writeTwoNoteMidiFile (const juce::File& file)
{
    constexpr int ticksPerQuarter = 960;

    // Tempo track: a quarter note is 0.5 s up to tick 1920 (1 s), then 1 s.
    juce::MidiMessageSequence tempo;
    // Tempo is given in microseconds per quarter note. At 960 ticks a quarter, tick 2400 is 480
    // ticks after the change at 1920, half a quarter at the slower tempo, so it falls at 1 s + 0.5
    // s = 1.5 s.
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (1000000), 1920);

    // C4 from tick 960 (0.5 s) to 1920 (1 s); G4 from 2400 (1.5 s) to 2880 (2 s).
    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 960);
    notes.addEvent (juce::MidiMessage::noteOff (1, 60), 1920);
    notes.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90), 2400);
    notes.addEvent (juce::MidiMessage::noteOff (1, 67), 2880);

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (tempo);
    midi.addTrack (notes);

    // A FileOutputStream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // A failed ASSERT leaves only this helper; the calling test runs on and has to notice the
    // missing file itself.
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (midi.writeTo (out, 1));
}

Wav readWav (const juce::File& file)
{
    Wav w;
    juce::WavAudioFormat format;
    auto stream = file.createInputStream();

    // The sample rate is still 0 here, which tells a file that could not be opened from a WAV that
    // merely has no samples.
    if (stream == nullptr)
        return w;

    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.get(), true));

    if (reader != nullptr)
        stream.release(); // the reader owns it

    if (reader == nullptr)
        return w;

    w.sampleRate = reader->sampleRate;
    w.bitsPerSample = (int) reader->bitsPerSample;
    w.floatingPoint = reader->usesFloatingPointData;
    w.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&w.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return w;
}

juce::AudioBuffer<float> renderDirectly (int presetIndex,
                                         const std::vector<std::pair<juce::String, float>>& params,
                                         const std::vector<TimedNote>& notes, double sampleRate,
                                         int blockSize, int numChannels, int totalSamples)
{
    FmSynthAudioProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (numChannels == 1 ? juce::AudioChannelSet::mono()
                                             : juce::AudioChannelSet::stereo());
    // The layout is set before prepareToPlay, so the processor is prepared for the channel count
    // it will render.
    EXPECT_TRUE (p.setBusesLayout (layout));
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);

    // A negative index loads no preset and keeps the state the processor was built with. The
    // parameters follow the preset so that they have the last word.
    if (presetIndex >= 0)
        p.loadPreset (presetIndex);

    for (const auto& [id, value] : params)
    {
        auto* parameter = p.getApvts().getParameter (id);
        EXPECT_NE (parameter, nullptr) << id;
        // Callers give values in the parameter's own units, while the host interface takes them
        // normalised to 0 to 1.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    struct Event
    {
        int sample;
        juce::MidiMessage message;
    };

    std::vector<Event> events;

    for (const auto& n : notes)
    {
        // Times are rounded to the nearest sample: 0.5 s at 48000 Hz is sample 24000.
        events.push_back ({ (int) std::llround (n.on * sampleRate),
                            juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity) });
        events.push_back (
            { (int) std::llround (n.off * sampleRate), juce::MidiMessage::noteOff (1, n.note) });
    }

    juce::AudioBuffer<float> out (numChannels, totalSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);

    for (int pos = 0; pos < totalSamples; pos += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 are rendered as 512 and
        // 488. Resizing without reallocation lets the same memory serve both sizes.
        const int n = std::min (blockSize, totalSamples - pos);
        block.setSize (numChannels, n, false, false, true);

        juce::MidiBuffer midi;

        // The range is half open, so an event on a block boundary goes to the later block and is
        // sent once. Sample 24000 with blocks of 512 lands in the block starting at 23552, at
        // offset 448. Events at or after totalSamples are not sent.
        for (const auto& e : events)
            if (e.sample >= pos && e.sample < pos + n)
                midi.addEvent (e.message, e.sample - pos);

        p.processBlock (block, midi);

        for (int ch = 0; ch < numChannels; ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);
    }

    return out;
}

int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Buffers of different shape report 0, the same value as a mismatch in the very first sample,
    // so callers testing for -1 or >= 0 see them as different.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 0;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (ch, i), b.getReadPointer (ch, i), sizeof (float)) !=
                0)
                return ch * a.getNumSamples() + i;

    return -1;
}

float gainOf (double db)
{
    // The factor is for amplitude, not power: 20 dB gives 10, and -6 dB about 0.501.
    return (float) std::pow (10.0, db / 20.0);
}
} // namespace rendertest
