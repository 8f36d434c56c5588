/*
 * Renders short blocks through the real processor and judges the audio and the state left behind.
 * Apart from the coefficient test, which drives a Biquad directly, each test sets parameters on a
 * ProcessorHarness, feeds it MIDI and inspects the output, the wheel amounts, the filters or the
 * voices. A processor keeps its notes, filter history and controller positions from block to
 * block, so tests that need a clean start build a new harness, and a MIDI buffer that is used
 * again is cleared first.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
void noteOn (juce::MidiBuffer& m, int note, float velocity = 0.8f, int pos = 0)
{
    m.addEvent (juce::MidiMessage::noteOn (1, note, velocity), pos);
}

void noteOff (juce::MidiBuffer& m, int note, int pos = 0)
{
    m.addEvent (juce::MidiMessage::noteOff (1, note), pos);
}

// The MIDI buffer belongs to the caller, who clears it before the next block unless the same
// events should play again.
juce::AudioBuffer<float> renderOneBlock (ProcessorHarness& h, juce::MidiBuffer& midi, int n = 512,
                                         int channels = 2)
{
    juce::AudioBuffer<float> b (channels, n);
    h.render (b, midi);
    return b;
}
} // namespace

TEST (AudioBlock, MidiScanSetsWheelAmounts)
{
    ProcessorHarness h;
    auto& p = *h.processor;

    // The 14-bit bend is centred on 8192 and divided by 8192, so the lowest value gives exactly -1
    // but the highest only 8191/8192. Controller 1 is divided by 127 and reaches a full 1.
    const struct
    {
        juce::MidiMessage message;
        float bend, wheel;
    } cases[] = {
        { juce::MidiMessage::pitchWheel (1, 0), -1.0f, 0.0f },
        { juce::MidiMessage::pitchWheel (1, 16383), 8191.0f / 8192.0f, 0.0f },
        { juce::MidiMessage::pitchWheel (1, 8192), 0.0f, 0.0f },
        { juce::MidiMessage::controllerEvent (1, 1, 127), 0.0f, 1.0f },
        { juce::MidiMessage::controllerEvent (1, 1, 0), 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // The cases share one processor, which remembers both amounts, so they are zeroed to keep
        // a row independent of those before it.
        p.setPitchBendAmount (0.0f);
        p.setModWheelAmount (0.0f);
        juce::MidiBuffer midi;
        midi.addEvent (c.message, 0);
        renderOneBlock (h, midi);
        EXPECT_FLOAT_EQ (p.getPitchBendAmount(), c.bend) << c.message.getDescription();
        EXPECT_FLOAT_EQ (p.getModWheelAmount(), c.wheel) << c.message.getDescription();
    }

    // Reset-all-controllers clears both, and the last event of a block wins.
    juce::MidiBuffer midi;
    // Both amounts would be away from zero after the first two events; controller 121 comes later
    // in the same block and has to undo them.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 121, 0), 2);
    renderOneBlock (h, midi);
    EXPECT_EQ (p.getPitchBendAmount(), 0.0f);
    EXPECT_EQ (p.getModWheelAmount(), 0.0f);
}

TEST (AudioBlock, CutoffFollowsMacrosAndModWheel)
{
    // Brightness 1 and body 0 each open the filter by an octave, giving 1000 * 4. The opposite
    // setting gives 1000 / 4, and 20 Hz would fall to 5 Hz but for the lower limit.
    const struct
    {
        float cutoff, brightness, body, wheel, expected;
    } cases[] = {
        { 1000.0f, 0.5f, 0.5f, 0.0f, 1000.0f },   { 1000.0f, 1.0f, 0.0f, 0.0f, 4000.0f },
        { 1000.0f, 0.0f, 1.0f, 0.0f, 250.0f },    { 18000.0f, 1.0f, 0.0f, 0.0f, 20000.0f },
        { 1000.0f, 0.5f, 0.5f, 1.0f, 2000.0f },   // the wheel opens one octave
        { 18000.0f, 0.5f, 0.5f, 1.0f, 20000.0f }, // never above 20 kHz
        { 20.0f, 0.0f, 1.0f, 0.0f, 20.0f },
    };

    for (const auto& c : cases)
    {
        // A new processor for each row, so the smoothed cutoff does not start from the previous
        // row's target.
        ProcessorHarness h;
        h.set ("filter_type", 1);
        h.set ("filter_cutoff", c.cutoff);
        h.set ("macro_brightness", c.brightness);
        h.set ("macro_body", c.body);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (int) (c.wheel * 127)), 0);

        // 100 blocks of 512 at 48 kHz: over a second, the 10 ms smoothing has settled.
        for (int i = 0; i < 100; ++i)
        {
            renderOneBlock (h, midi);
            // The controller is sent once only; the wheel amount must hold through the remaining
            // blocks by itself.
            midi.clear();
        }

        // The tolerance is relative, 0.1 Hz at 1000 Hz, because smoothing approaches its target
        // without having to hit it exactly.
        EXPECT_NEAR (h.processor->getOutputFilters()[0].cutoff, c.expected, c.expected * 1e-4f)
            << c.cutoff << " b " << c.brightness << " d " << c.body << " w " << c.wheel;
        // Both channels must run at the same cutoff, or the stereo image would drift.
        EXPECT_EQ (h.processor->getOutputFilters()[1].cutoff,
                   h.processor->getOutputFilters()[0].cutoff);
    }
}

// Renders the same note twice with only the cutoff changed. If the switched-off filter still
// touched the signal, 100 Hz and 18 kHz could not give identical samples.
TEST (AudioBlock, FilterOffPassesTheSignalExactly)
{
    auto play = [] (float cutoff)
    {
        ProcessorHarness h;
        h.set ("filter_type", 0);
        h.set ("filter_cutoff", cutoff);
        // A high resonance makes any leftover filtering stand out.
        h.set ("filter_reso", 9.0f);
        return h.renderSamples (4096, 2,
                                [] (juce::MidiBuffer& m, int pos)
                                {
                                    if (pos == 0)
                                        noteOn (m, 60);
                                });
    };

    const auto a = play (100.0f);
    const auto b = play (18000.0f);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i));

    // Two silent renders would also be equal, so the note has to be audible.
    EXPECT_GT (ProcessorHarness::rms (a, 0), 0.01f);
}

// With the filter and all three effects on, a one-channel buffer must hold exactly what the left
// channel of a stereo buffer holds. The effects therefore have to work as they do in stereo,
// whatever the buffer offers.
TEST (AudioBlock, MonoBufferGetsTheLeftChannelResult)
{
    auto setUp = [] (ProcessorHarness& h)
    {
        h.set ("filter_type", 1);
        h.set ("filter_cutoff", 3000);
        h.set ("cho_mix", 0.5f);
        h.set ("dly_mix", 0.4f);
        h.set ("rev_mix", 0.5f);
    };
    auto notes = [] (juce::MidiBuffer& m, int pos)
    {
        if (pos == 0)
            noteOn (m, 57);
        // The note ends only if a call comes with exactly this position, so it has to fall on a
        // block start. The 12288 samples that follow compare the release and the effect tails as
        // well.
        if (pos == 4096)
            noteOff (m, 57);
    };

    ProcessorHarness stereo, mono;
    setUp (stereo);
    setUp (mono);
    const auto s = stereo.renderSamples (16384, 2, notes);
    const auto m = mono.renderSamples (16384, 1, notes);

    for (int i = 0; i < s.getNumSamples(); ++i)
        ASSERT_EQ (m.getSample (0, i), s.getSample (0, i)) << i;
}

TEST (AudioBlock, StopWithoutTailOffFreesTheSlotButTheReleaseSounds)
{
    ProcessorHarness h;
    // Two seconds of release against a block of 512 samples: the note has hardly faded when it is
    // measured.
    h.set ("op1_release", 2.0f);
    auto& synth = h.processor->getSynth();

    juce::MidiBuffer midi;
    noteOn (midi, 60);
    renderOneBlock (h, midi);
    // Without this the next block would start the note again, and its sound would prove nothing
    // about the release.
    midi.clear();

    auto* voice = synth.getVoice (0);
    ASSERT_TRUE (voice->isVoiceActive());

    // Channel 0 means all channels, and false asks for a stop without tail-off.
    synth.allNotesOff (0, false);
    EXPECT_FALSE (voice->isVoiceActive()) << "the slot is free at once";

    const auto after = renderOneBlock (h, midi);
    EXPECT_GT (ProcessorHarness::rms (after, 0), 0.001f) << "the release is still heard";
}

// The note is never released. Once its envelopes have decayed to a sustain of zero it can make no
// more sound, so the voice has to free itself instead of waiting for a note-off.
TEST (AudioBlock, HeldNoteWithoutSustainFreesItsVoice)
{
    ProcessorHarness h;

    for (int op = 1; op <= 4; ++op)
    {
        h.set ("op" + juce::String (op) + "_sustain", 0.0f);
        h.set ("op" + juce::String (op) + "_decay", 0.05f);
    }
    h.set ("pitch_sustain", 0.0f);
    h.set ("pitch_decay", 0.05f);

    const auto out = h.renderSamples (48000, 2,
                                      [] (juce::MidiBuffer& m, int pos)
                                      {
                                          if (pos == 0)
                                              noteOn (m, 60);
                                      });

    for (int i = 0; i < h.processor->getSynth().getNumVoices(); ++i)
        EXPECT_FALSE (h.processor->getSynth().getVoice (i)->isVoiceActive());

    // The first tenth of a second shows that the note did sound.
    EXPECT_GT (ProcessorHarness::rms (out, 0, 0, 4800), 0.01f);
    // Exactly zero, not merely quiet: a voice still running could leave a small remainder.
    EXPECT_EQ (ProcessorHarness::rms (out, 0, 40000, 8000), 0.0f);
}

TEST (AudioBlock, NonFiniteBlockIsSilencedAndStateCleared)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    h.set ("filter_type", 1);
    h.set ("filter_cutoff", 2000);
    h.set ("dly_mix", 0.5f);
    h.set ("rev_mix", 0.5f);

    juce::MidiBuffer midi;
    noteOn (midi, 60);
    renderOneBlock (h, midi);
    midi.clear();
    renderOneBlock (h, midi);
    // A precondition: unless the filter holds some history by now, finding zeros in it later would
    // show nothing.
    ASSERT_NE (p.getOutputFilters()[0].y1, 0.0f);

    // A blown-up feedback path: the delay line is full of infinities.
    std::fill (p.getFxBus().delay.bufferL.begin(), p.getFxBus().delay.bufferL.end(),
               std::numeric_limits<float>::infinity());
    // The delay mix of 0.5 lets the infinities reach the output, where the whole block has to be
    // replaced by silence.
    const auto bad = renderOneBlock (h, midi);

    for (int i = 0; i < bad.getNumSamples(); ++i)
        ASSERT_EQ (bad.getSample (0, i), 0.0f);

    // The filter feeds its past outputs back into the next sample, so a single non-finite value
    // kept here would spoil all later blocks.
    for (const auto& f : p.getOutputFilters())
    {
        EXPECT_EQ (f.x1, 0.0f);
        EXPECT_EQ (f.x2, 0.0f);
        EXPECT_EQ (f.y1, 0.0f);
        EXPECT_EQ (f.y2, 0.0f);
    }
    EXPECT_EQ (p.getFxBus().delay.timeSamples, 0.0f) << "the effects were reset";

    // No new note-on is sent, so any sound here comes from the note held since the first block.
    const auto good = renderOneBlock (h, midi);
    EXPECT_TRUE (ProcessorHarness::allFinite (good));
    EXPECT_GT (ProcessorHarness::rms (good, 0), 0.001f) << "the voices were not reset";
}

// Both cutoffs lie above Nyquist at these rates, 11025 Hz and 16000 Hz. Put straight into the
// formulas, 18 kHz at 22050 Hz gives an angle of about 5.13, past pi, where the sine is negative
// and the feedback grows instead of decaying. The cutoff in use has to stay below Nyquist.
TEST (AudioBlock, FilteredNotesStayFiniteAtLowSampleRates)
{
    for (double rate : { 22050.0, 32000.0 })
    {
        for (float cutoff : { 18000.0f, 20000.0f })
        {
            for (int type : { 1, 2 })
            {
                ProcessorHarness h (rate, 512);
                h.set ("filter_type", (float) type);
                h.set ("filter_cutoff", cutoff);
                for (int op = 1; op <= 4; ++op)
                    h.set ("op" + juce::String (op) + "_wave", 3); // saws: energy up to Nyquist
                const auto out = h.renderSamples ((int) rate, 2,
                                                  [] (juce::MidiBuffer& m, int pos)
                                                  {
                                                      if (pos == 0)
                                                          noteOn (m, 69);
                                                  });
                SCOPED_TRACE (juce::String (rate) + " Hz, cutoff " + juce::String (cutoff) +
                              ", type " + juce::String (type));
                EXPECT_TRUE (ProcessorHarness::allFinite (out));
                // The high-pass sits near Nyquist, so it lets through only the top partials.
                EXPECT_GT (ProcessorHarness::rms (out, 0, (int) rate / 2, (int) rate / 4),
                           type == 1 ? 0.05f : 0.001f);
            }
        }
    }
}

// Keeping the filter stable at low rates must not alter it at 44.1 kHz and above, where even 20
// kHz lies below Nyquist: at 44.1 kHz the angle is about 2.85, still under pi.
TEST (AudioBlock, CoefficientsUnchangedAtFullBandRates)
{
    // The cookbook coefficients evaluated straight from the formulas.
    auto reference = [] (int type, float cutoff, float q, double rate)
    {
        // The results are compared bit for bit, so the constant, the float precision and the order
        // of the operations all matter here.
        const float w0 = 6.2831855f * cutoff / (float) rate;
        const float s = std::sin (w0), k = std::cos (w0);
        const float alpha = s / (2.0f * q);
        const float a0 = 1.0f + alpha;
        // Type 1 is the low-pass, anything else the high-pass. In both, b2 equals b0, which is why
        // b0 appears twice in the result.
        const float b0 = (type == 1 ? (1.0f - k) / 2.0f : (1.0f + k) / 2.0f);
        const float b1 = (type == 1 ? 1.0f - k : -(1.0f + k));
        return std::array<float, 5> { b0 / a0, b1 / a0, b0 / a0, (-2.0f * k) / a0,
                                      (1.0f - alpha) / a0 };
    };

    for (double rate : { 44100.0, 48000.0 })
        for (int type : { 1, 2 })
            for (float cutoff : { 20.0f, 1000.0f, 18000.0f, 20000.0f })
            {
                Biquad f;
                f.type = type;
                f.sampleRate = rate;
                f.cutoff = cutoff;
                f.resonance = 0.707f;
                f.updateCoefficients();
                const auto r = reference (type, cutoff, 0.707f, rate);
                EXPECT_EQ (f.b0, r[0]);
                EXPECT_EQ (f.b1, r[1]);
                EXPECT_EQ (f.b2, r[2]);
                EXPECT_EQ (f.a1, r[3]);
                EXPECT_EQ (f.a2, r[4]);
            }
}

TEST (AudioBlock, EveryRateAndBlockSizeRunsClean)
{
    for (double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int blockSize : { 0, 1, 17, 512, 4096 })
        {
            // The processor is prepared for at least one sample even when the blocks are empty.
            ProcessorHarness h (rate, juce::jmax (1, blockSize));
            h.set ("filter_type", 1);
            h.set ("dly_mix", 0.3f);
            h.set ("rev_mix", 0.3f);
            h.set ("cho_mix", 0.3f);

            juce::AudioBuffer<float> buffer (2, blockSize);
            bool sawSound = false;

            for (int i = 0; i < 40; ++i)
            {
                // A new buffer for each block, so the note starts once and ends once.
                juce::MidiBuffer midi;
                if (i == 0)
                    noteOn (midi, 48);
                if (i == 20)
                    noteOff (midi, 48);
                h.render (buffer, midi);
                ASSERT_TRUE (ProcessorHarness::allFinite (buffer)) << rate << " / " << blockSize;
                // Remembers any sound so far. Blocks of one sample give only 40 samples in total,
                // and the note must be heard within them.
                sawSound = sawSound || buffer.getMagnitude (0, blockSize) > 0.0f;
            }

            // An empty block has no sample to measure, so size 0 must report no sound while every
            // other size must.
            EXPECT_EQ (sawSound, blockSize > 0) << rate << " / " << blockSize;
        }
    }
}
