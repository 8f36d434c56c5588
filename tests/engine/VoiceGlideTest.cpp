#include "engine/Voice.h"

#include "VoiceStart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Glides, legato changes of note and pressure vibrato, measured from the voice's pitch: the
// advance of operator 1's phase per sample.
namespace
{
using voice_start::singleSine;

fm::Voice started (double rate, int note, const fm::VoiceParams& p = singleSine())
{
    return voice_start::startVoice (p, { rate, note });
}

// The pitch of each of the next numSamples samples, in semitones from A440.
std::vector<double> pitchTrack (fm::Voice& v, int numSamples)
{
    std::vector<double> semis;

    for (int i = 0; i < numSamples; ++i)
    {
        const double before = v.opPhases[0];
        v.render();
        double advance = v.opPhases[0] - before;

        if (advance < 0.0)
            advance += 1.0;

        semis.push_back (12.0 * std::log2 (advance * v.sampleRate / 440.0));
    }

    return semis;
}

double semitonesOf (int note)
{
    return (double) (note - 69);
}
} // namespace

TEST (VoiceGlide, TakesItsTimeWhateverTheIntervalOnAStraightLineInSemitones)
{
    struct Case
    {
        double rate;
        int from, to;
        float seconds;
    };

    const Case cases[] = {
        { 48000.0, 45, 57, 0.1f },   { 48000.0, 57, 45, 0.1f }, { 44100.0, 60, 62, 0.1f },
        { 44100.0, 36, 84, 0.1f },   { 96000.0, 69, 70, 0.5f }, { 22050.0, 72, 48, 1.5f },
        { 192000.0, 50, 53, 0.02f }, { 48000.0, 40, 64, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << c.from << " -> " << c.to << " in " << c.seconds << " s at " << c.rate);
        auto v = started (c.rate, c.to);
        v.glideFrom (440.0f * std::exp2 ((float) (c.from - 69) / 12.0f), c.seconds);

        const int length = (int) (c.seconds * c.rate);
        const auto track = pitchTrack (v, 2 * length);
        const double interval = semitonesOf (c.to) - semitonesOf (c.from);
        const double target = semitonesOf (c.to);

        // It starts at the old pitch, and arrives (within 0.01 semitone) after the glide time.
        EXPECT_NEAR (track.front(), semitonesOf (c.from), std::abs (interval) * 0.01 + 1e-3);
        int arrival = 0;

        while (arrival < (int) track.size() && std::abs (track[(size_t) arrival] - target) > 0.01)
            ++arrival;

        EXPECT_NEAR ((double) arrival / c.rate, c.seconds, 0.05 * c.seconds);

        // Halfway in time it is halfway in pitch (constant speed in semitones), and after the
        // glide it plays the note's own pitch.
        EXPECT_NEAR (track[(size_t) length / 2], target - interval / 2.0,
                     0.05 * std::abs (interval));
        EXPECT_NEAR (track.back(), target, 1e-3);
        EXPECT_EQ (v.glideRemaining, 0);
        EXPECT_EQ (v.glideSemis, 0.0f);
    }
}

TEST (VoiceGlide, NoTimeOrNoIntervalMeansNoGlide)
{
    for (const float seconds : { 0.0f, -1.0f })
    {
        auto v = started (48000.0, 60);
        v.glideFrom (440.0f, seconds);
        EXPECT_NEAR (pitchTrack (v, 1).front(), semitonesOf (60), 1e-3) << seconds;
    }

    auto v = started (48000.0, 69);
    v.glideFrom (440.0f, 1.0f);
    EXPECT_EQ (v.glideRemaining, 0) << "already at that pitch";
}

TEST (VoiceGlide, ALegatoChangeKeepsEnvelopesAndPhasesAndStartsFromWhereThePitchIs)
{
    auto p = singleSine();
    p.ops[0].decay = 0.2f;
    p.ops[0].sustain = 0.5f;
    auto v = started (48000.0, 57, p);
    v.glideFrom (220.0f * 2.0f, 0.2f); // from A4 down into A3
    pitchTrack (v, 4800);              // halfway through the glide, in the decay

    const double pitchBefore = pitchTrack (v, 1).front();
    const auto envelope = v.opEnvelopes[0];
    const double phase = v.opPhases[0];

    v.changeNote (440.0f * std::exp2 (7.0f / 12.0f), 0.1f); // up to E5

    EXPECT_EQ (v.opEnvelopes[0].stage, envelope.stage) << "no restart";
    EXPECT_EQ (v.opEnvelopes[0].level, envelope.level);
    EXPECT_EQ (v.opPhases[0], phase);

    const auto track = pitchTrack (v, 9600);
    EXPECT_NEAR (track.front(), pitchBefore, 0.02) << "no jump where the new glide starts";
    EXPECT_NEAR (track.back(), 7.0, 1e-3);

    // Without time the pitch goes there at once.
    v.changeNote (440.0f, 0.0f);
    EXPECT_NEAR (pitchTrack (v, 1).front(), 0.0, 1e-3);
}

TEST (VoicePressure, DeepensTheVibratoOnlyUpToTheWheelsFullDepth)
{
    struct Case
    {
        float wheel, pressure, lfoPitch;
        double expectedSwing; // semitones, peak
    };

    const Case cases[] = {
        { 0.0f, 0.0f, 1.0f, 0.0 }, { 0.0f, 1.0f, 1.0f, 1.0 }, { 0.0f, 0.5f, 0.0f, 0.25 },
        { 0.5f, 0.3f, 2.0f, 1.6 }, { 0.8f, 0.8f, 1.0f, 1.0 }, { 1.0f, 0.0f, 0.0f, 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "wheel " << c.wheel << ", pressure " << c.pressure
                                         << ", depth " << c.lfoPitch);
        auto p = singleSine();
        p.lfoPitch = c.lfoPitch;
        p.lfoLevel = 1.0f;
        p.lfoRate = 5.0f;

        fm::Voice v;
        v.params = p;
        v.loadEnvelopeSettings();
        v.modDepthTarget = c.wheel;
        v.pressureDepthTarget = c.pressure;
        v.prepare (48000.0);
        v.noteOn (69, 1.0f);

        double swing = 0.0;
        float loudest = 0.0f;

        for (double s : pitchTrack (v, 48000))
            swing = std::max (swing, std::abs (s));

        // The tremolo follows the wheel alone: at wheel 0 the level never moves above 1.
        for (int i = 0; i < 48000; ++i)
            loudest = std::max (loudest, std::abs (v.render()));

        EXPECT_NEAR (swing, c.expectedSwing, 0.01 + 0.01 * c.expectedSwing);

        if (c.wheel == 0.0f)
        {
            EXPECT_LE (loudest, 0.7f + 1e-4f);
        }
    }
}
