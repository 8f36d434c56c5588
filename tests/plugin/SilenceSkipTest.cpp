// The audio block skips the filters and the effects while everything is exactly silent. A
// processor that skips is held to one that always runs them, block by block and bit by bit:
// through a note, its reverb and delay tail decaying to exactly 0, a stretch of skipped
// blocks, and a note arriving afterwards. The effects' state must match as well.

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

bool sameBits (const float* a, const float* b, int n)
{
    return std::memcmp (a, b, sizeof (float) * (size_t) n) == 0;
}

bool sameBits (float a, float b)
{
    return sameBits (&a, &b, 1);
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

bool sameLines (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && sameBits (a.data(), b.data(), (int) a.size());
}

// Every field of the two buses, the delay lines included.
void expectSameEffectsState (const fx::FxBus& a, const fx::FxBus& b)
{
    EXPECT_TRUE (sameBits (a.chorus.phase, b.chorus.phase));
    EXPECT_TRUE (sameBits (a.chorus.rate, b.chorus.rate));
    EXPECT_TRUE (sameBits (a.chorus.depth, b.chorus.depth));
    EXPECT_TRUE (sameBits (a.chorus.mix, b.chorus.mix));
    EXPECT_EQ (a.chorus.writeIndex, b.chorus.writeIndex);
    EXPECT_TRUE (sameLines (a.chorus.bufferL, b.chorus.bufferL));
    EXPECT_TRUE (sameLines (a.chorus.bufferR, b.chorus.bufferR));

    EXPECT_TRUE (sameBits (a.delay.timeSamples, b.delay.timeSamples));
    EXPECT_TRUE (sameBits (a.delay.feedback, b.delay.feedback));
    EXPECT_TRUE (sameBits (a.delay.mix, b.delay.mix));
    EXPECT_EQ (a.delay.writeIndex, b.delay.writeIndex);
    EXPECT_TRUE (sameLines (a.delay.bufferL, b.delay.bufferL));
    EXPECT_TRUE (sameLines (a.delay.bufferR, b.delay.bufferR));

    EXPECT_TRUE (sameBits (a.reverb.mix, b.reverb.mix));

    const fx::Reverb::Channel* channelsA[] = { &a.reverb.leftChannel, &a.reverb.rightChannel };
    const fx::Reverb::Channel* channelsB[] = { &b.reverb.leftChannel, &b.reverb.rightChannel };

    for (int c = 0; c < 2; ++c)
    {
        for (size_t k = 0; k < 4; ++k)
        {
            const auto& ca = channelsA[c]->combs[k];
            const auto& cb = channelsB[c]->combs[k];
            EXPECT_EQ (ca.writeIndex, cb.writeIndex);
            EXPECT_TRUE (sameBits (ca.store, cb.store));
            EXPECT_TRUE (sameLines (ca.buffer, cb.buffer));
        }

        for (size_t k = 0; k < 2; ++k)
        {
            const auto& pa = channelsA[c]->allpasses[k];
            const auto& pb = channelsB[c]->allpasses[k];
            EXPECT_EQ (pa.writeIndex, pb.writeIndex);
            EXPECT_TRUE (sameLines (pa.buffer, pb.buffer));
        }
    }
}

struct Layout
{
    const char* name;
    int channels;
    int blockSize;
    int filterType;
};

class SilenceSkip : public ::testing::TestWithParam<Layout>
{
};

TEST_P (SilenceSkip, MatchesAlwaysRunningThroughATailToZeroAndTheNextNote)
{
    const Layout layout = GetParam();
    ProcessorHarness skipping (48000.0, layout.blockSize), running (48000.0, layout.blockSize);
    running.processor->setSkipSilentBlocks (false);

    for (auto* h : { &skipping, &running })
    {
        h->set ("filter_type", (float) layout.filterType);
        h->set ("filter_cutoff", 3000.0f);
        h->set ("cho_mix", 0.5f);
        h->set ("cho_rate", 1.3f);
        h->set ("dly_mix", 0.4f);
        h->set ("dly_time", 120.0f);
        h->set ("dly_fdbk", 0.2f);
        h->set ("rev_mix", 0.5f);
    }

    juce::AudioBuffer<float> a (layout.channels, layout.blockSize),
        b (layout.channels, layout.blockSize);
    const int blocksPerSecond = 48000 / layout.blockSize;
    int firstSkipped = -1;

    for (int block = 0; block < 40 * blocksPerSecond; ++block)
    {
        juce::MidiBuffer midiA, midiB;

        if (block == 0 || block == 36 * blocksPerSecond)
            for (auto* m : { &midiA, &midiB })
                m->addEvent (juce::MidiMessage::noteOn (1, 57, 0.9f), 3);

        if (block == blocksPerSecond / 4 || block == 36 * blocksPerSecond + blocksPerSecond / 4)
            for (auto* m : { &midiA, &midiB })
                m->addEvent (juce::MidiMessage::noteOff (1, 57), 0);

        skipping.render (a, midiA);
        running.render (b, midiB);

        for (int ch = 0; ch < layout.channels; ++ch)
            ASSERT_TRUE (sameBits (a.getReadPointer (ch), b.getReadPointer (ch), layout.blockSize))
                << "block " << block << " channel " << ch;

        if (firstSkipped < 0 && skipping.processor->getSilentBlocksSkipped() > 0)
        {
            firstSkipped = block;
            expectSameEffectsState (skipping.processor->getFxBus(), running.processor->getFxBus());
        }
    }

    // The tail reached exactly 0 well before the second note, and the second note was heard.
    ASSERT_GE (firstSkipped, 0);
    EXPECT_LT (firstSkipped, 30 * blocksPerSecond);
    EXPECT_GT (skipping.processor->getSilentBlocksSkipped(), 3 * blocksPerSecond);
    EXPECT_GT (ProcessorHarness::rms (a, 0), 0.0f);
    EXPECT_EQ (running.processor->getSilentBlocksSkipped(), 0);
    expectSameEffectsState (skipping.processor->getFxBus(), running.processor->getFxBus());

    for (size_t f = 0; f < 2; ++f)
    {
        const auto& fa = skipping.processor->getOutputFilters()[f];
        const auto& fb = running.processor->getOutputFilters()[f];
        EXPECT_TRUE (sameBits (fa.x1, fb.x1) && sameBits (fa.x2, fb.x2) &&
                     sameBits (fa.y1, fb.y1) && sameBits (fa.y2, fb.y2));
    }
}

INSTANTIATE_TEST_SUITE_P (Layouts, SilenceSkip,
                          ::testing::Values (Layout { "stereo512lowpass", 2, 512, 1 },
                                             Layout { "mono256highpass", 1, 256, 2 },
                                             Layout { "stereo100off", 2, 100, 0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (SilenceSkipAtStart, AFreshProcessorSkipsAndStillPlaysTheFirstNoteExactly)
{
    ProcessorHarness skipping, running;
    running.processor->setSkipSilentBlocks (false);

    for (auto* h : { &skipping, &running })
        h->set ("rev_mix", 0.3f);

    const auto playAfterSilence = [] (ProcessorHarness& h)
    {
        return h.renderSamples (48000, 2,
                                [] (juce::MidiBuffer& m, int pos)
                                {
                                    if (pos == 10 * 512)
                                        m.addEvent (juce::MidiMessage::noteOn (1, 64, 0.7f), 17);
                                });
    };

    const auto a = playAfterSilence (skipping);
    const auto b = playAfterSilence (running);

    EXPECT_GE (skipping.processor->getSilentBlocksSkipped(), 10);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (sameBits (a.getReadPointer (ch), b.getReadPointer (ch), a.getNumSamples()));

    expectSameEffectsState (skipping.processor->getFxBus(), running.processor->getFxBus());
}

} // namespace
