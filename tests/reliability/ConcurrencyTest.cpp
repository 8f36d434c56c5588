// The audio thread renders while the message thread edits: preset recall,
// saving and deleting user presets, favourites, state restores, parameter
// moves, the wheels and the on-screen keyboard. The audio must stay finite,
// the non-finite guard must never fire, and a ThreadSanitizer build of this
// test must report nothing.
#include "reliability/AssertionCatcher.h"
#include "reliability/ProcessorChecks.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// Stress-tests the processor by letting two threads work on one instance. A helper object owns a
// thread that feeds processBlock random MIDI and counts finished blocks and bad samples in
// atomics, while the test body cycles through twelve kinds of edit on the same processor. The
// editing side regularly waits for the block count to move, so neither side can run to its end
// alone. The audio thread has to be joined before the counters and the processor's final state are
// checked.
constexpr int kBlockSize = 128;

// Renders blocks on its own thread until stopped, with random notes, wheels,
// controllers and pedal in the block's MIDI.
class AudioThread
{
public:
    explicit AudioThread (FmSynthAudioProcessor& p)
        : processor (p)
        , thread ([this] { run(); })
    {
    }

    // Covers a test that leaves early: destroying a std::thread that is still joinable ends the
    // program.
    ~AudioThread() { stop(); }

    // May be called twice, as the test and then the destructor do; joinable() is false after the
    // first join. Once it returns, no block is in progress and both counters are final.
    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    int blocksRendered() const { return blocks.load(); }
    int nonFiniteSamples() const { return nonFinite.load(); }

    // Waits until at least one more block has been rendered, so that the
    // message thread's operations interleave with the audio.
    void awaitNextBlock() const
    {
        // The block that ends the wait may have begun before this call, so one completed count
        // does not mean a whole block was rendered after the last edit.
        const int seen = blocks.load();

        while (running && blocks.load() == seen)
            std::this_thread::yield();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, kBlockSize);
        juce::MidiBuffer midi;
        // Reserved once, ahead of the loop, because clear() keeps the storage and later events can
        // then be added without growing it.
        midi.ensureSize (2048);
        // The fixed seed repeats the same MIDI sequence on each run; only the interleaving with
        // the edits varies.
        juce::Random rng (11);

        while (running)
        {
            midi.clear();

            for (int k = 0; k < 3; ++k)
            {
                const int note = 30 + rng.nextInt (70);
                const int at = rng.nextInt (kBlockSize);
                // Velocity runs from 1 to 127, since a note-on with velocity 0 counts as a
                // note-off. Positions may come in random order because the MidiBuffer sorts events
                // by sample position.
                midi.addEvent (rng.nextBool() ? juce::MidiMessage::noteOn (
                                                    1, note, (juce::uint8) (1 + rng.nextInt (127)))
                                              : juce::MidiMessage::noteOff (1, note),
                               at);
            }

            // Values 5 to 7 add nothing, so three blocks in eight carry notes only. All-notes-off
            // needs a second draw of one in twenty, about one block in 160, which leaves notes
            // time to pile up.
            switch (rng.nextInt (8))
            {
                case 0:
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, rng.nextInt (16384)), 5);
                    break;
                case 1:
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, rng.nextInt (128)), 7);
                    break;
                case 2:
                    // Controller 64 is the sustain pedal: 127 presses it, 0 releases it.
                    midi.addEvent (
                        juce::MidiMessage::controllerEvent (1, 64, rng.nextBool() ? 127 : 0), 9);
                    break;
                case 3:
                    // Controller 121 resets all controllers.
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 121, 0), 11);
                    break;
                case 4:
                    if (rng.nextInt (20) == 0)
                        midi.addEvent (juce::MidiMessage::allNotesOff (1), 13);
                    break;
                default:
                    break;
            }

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (!std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;

            // Counted after the scan, so a block included here has already had its samples
            // checked.
            ++blocks;
        }
    }

    FmSynthAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<int> nonFinite { 0 };
    // Must stay the last member. Members are initialised in declaration order, and the new thread
    // reads the processor reference and the atomics at once.
    std::thread thread;
};
} // namespace

TEST (Concurrency, EditingWhileTheAudioThreadRenders)
{
    // Comes before the processor, which reads the data folder while it is built, and so also
    // outlives it.
    TempDataFolder folder;
    folder.writePreset ("Alpha.velmora", "VelmoraPreset 1\nalgorithm=4\nop1_level=0.5\n");
    folder.writePreset ("Beta.velmora", "VelmoraPreset 1\nalgorithm=9\nop2_level=0.9\n");

    reliability::ScopedAssertionCatcher assertions;
    FmSynthAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, kBlockSize);
    p.prepareToPlay (48000.0, kBlockSize);

    // Two states to restore: one written now, one with the extremes of the
    // effect and filter ranges.
    juce::MemoryBlock plainState, extremeState;
    p.getStateInformation (plainState);
    // Values are normalised, so 0 and 1 are the ends of each range. Only the first entry names
    // std::pair; the list's type is deduced from it.
    for (auto [id, value] : { std::pair { "dly_fdbk", 1.0f },
                              { "dly_mix", 1.0f },
                              { "filter_type", 0.5f },
                              { "filter_reso", 1.0f },
                              { "filter_cutoff", 0.0f },
                              { "macro_space", 1.0f } })
        p.getApvts().getParameter (id)->setValueNotifyingHost (value);
    p.getStateInformation (extremeState);
    // Goes back to the plain state, so that the run does not start from the extremes.
    p.setStateInformation (plainState.getData(), (int) plainState.getSize());

    const auto& parameters = p.getParameters();
    juce::Random rng (12);
    // Declared after the processor so that it is destroyed, and its thread joined, first.
    AudioThread audio (p);

    constexpr int kOperations = 1500;

    for (int i = 0; i < kOperations; ++i)
    {
        switch (i % 12)
        {
            case 0:
                p.loadPreset (rng.nextInt (FmSynthAudioProcessor::kNumFactoryPresets));
                break;
            case 1:
                // Only four names exist, so later saves also overwrite presets already on disk.
                p.saveUserPreset ("Concurrent " + juce::String (rng.nextInt (4)));
                break;
            case 2:
                // Skips the first two user slots, which start at index 128. With five presets the
                // draw is 0 to 2, giving 130 to 132. At least two presets therefore remain, and
                // the load in case 8 never draws from an empty range.
                if (p.getUserPresets().size() > 2)
                    p.deleteUserPreset (128 + 2 +
                                        rng.nextInt ((int) p.getUserPresets().size() - 2));
                break;
            case 3:
                p.toggleFavorite (rng.nextInt (p.getNumPresets()));
                break;
            case 4:
            {
                const auto& blob = rng.nextBool() ? plainState : extremeState;
                p.setStateInformation (blob.getData(), (int) blob.getSize());
                break;
            }
            case 5:
                // A quarter of the moves land exactly on 0 or 1; nextFloat() alone never returns
                // 1.
                for (int k = 0; k < 8; ++k)
                    parameters[rng.nextInt (parameters.size())]->setValueNotifyingHost (
                        rng.nextInt (4) == 0 ? (float) rng.nextInt (2) : rng.nextFloat());
                break;
            case 6:
                p.setPitchBendAmount (rng.nextFloat() * 2.0f - 1.0f);
                p.setModWheelAmount (rng.nextFloat());
                break;
            case 7:
            {
                // Keys 40 to 79 lie within the audio thread's 30 to 99, so both sources can play
                // and release the same note.
                const int note = 40 + rng.nextInt (40);
                if (rng.nextBool())
                    p.getKeyboardState().noteOn (1, note, rng.nextFloat());
                else
                    p.getKeyboardState().noteOff (1, note, 0.0f);
                break;
            }
            case 8:
                p.loadPreset (128 + rng.nextInt ((int) p.getUserPresets().size()));
                break;
            case 9:
            {
                // The results are dropped; what counts is reading this state during rendering.
                juce::MemoryBlock state;
                p.getStateInformation (state);
                p.isCurrentPresetModified();
                p.getFavoriteIndices();
                break;
            }
            case 10:
                p.setEditorScale (0.6f + rng.nextFloat());
                break;
            case 11:
                p.getKeyboardState().allNotesOff (1);
                break;
            default:
                break;
        }

        // With twelve cases, this waits after cases 0, 4 and 8: the factory recall, the state
        // restore and the user preset load.
        if (i % 4 == 0)
            audio.awaitNextBlock();
    }

    audio.stop();

    // 1500 / 4 = 375 is also the number of waits above, each of which sees at least one more block
    // finish.
    EXPECT_GT (audio.blocksRendered(), kOperations / 4);
    EXPECT_EQ (audio.nonFiniteSamples(), 0);
    // Checked apart from the samples, because a block the guard has silenced looks finite in the
    // output.
    EXPECT_EQ (p.getNonFiniteBlocks(), 0) << "the non-finite guard had to silence blocks";
    EXPECT_EQ (reliability::findInconsistency (p), "");
    EXPECT_EQ (assertions.count(), 0);
}
