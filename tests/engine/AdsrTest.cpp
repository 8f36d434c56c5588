/*
 * Checks the stage changes, levels and exact sample values of fm::Adsr. The first tests drive one
 * envelope through noteOn, next and noteOff and look at its public stage and level. The later ones
 * copy an envelope and step both copies in lockstep: one through the form under test, the other
 * through reference::envelopeNext or through plain next() calls when nextBlock and nextBlocks are
 * tested. Both copies must receive the same note events and parameter changes before the same
 * sample, because a difference in level carries on into the samples that follow. Sample values in
 * these lockstep tests are compared by their bits and the remaining state through
 * reference::envelopeMismatch, so a rounding difference already counts as a failure.
 */
#include "engine/Adsr.h"

#include "ReferenceVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

using reference::bitsOf;
using reference::StallRule;

// Sets only the rate and the four parameters. Stage and level keep their defaults, Idle and 0, so
// the caller has to call noteOn() or set the stage before the envelope moves.
fm::Adsr makeEnvelope (double rate, float attack, float decay, float sustain, float release)
{
    fm::Adsr e;
    e.sampleRate = rate;
    e.attack = attack;
    e.decay = decay;
    e.sustain = sustain;
    e.release = release;
    return e;
}

// Number of next() calls until the envelope leaves `stage`, or -1 within maxSamples.
long samplesToLeave (fm::Adsr& e, int stage, long maxSamples)
{
    // Counting from 1 includes the leaving sample itself: an envelope that leaves on its first
    // next() gives 1, which keeps every real result above the -1 of a timeout.
    for (long n = 1; n <= maxSamples; ++n)
    {
        e.next();

        if (e.stage != stage)
            return n;
    }

    return -1;
}

// Exact float comparison is right here, because nothing has been computed yet: each default must
// be the same float literal.
TEST (Adsr, DeclaredDefaults)
{
    const fm::Adsr e;
    EXPECT_EQ (e.stage, fm::Adsr::Idle);
    EXPECT_EQ (e.sampleRate, 44100.0);
    EXPECT_EQ (e.level, 0.0f);
    EXPECT_EQ (e.attack, 0.01f);
    EXPECT_EQ (e.decay, 0.1f);
    EXPECT_EQ (e.sustain, 0.7f);
    EXPECT_EQ (e.release, 0.2f);
}

TEST (Adsr, AttackTimeIsATimeConstantNotADuration)
{
    // 0.01 s reaches the 0.999 threshold after ln (1000) × 0.01 s ≈ 69 ms.
    auto e = makeEnvelope (44100.0, 0.01f, 0.1f, 0.7f, 0.2f);
    e.noteOn();

    // One time constant is 441 samples, so the threshold is due after about 6.908 × 441 ≈ 3046
    // samples. The limit of 44100 is 100 time constants, and a timeout's -1 is caught by the next
    // line.
    const long n = samplesToLeave (e, fm::Adsr::Attack, 44100);
    ASSERT_GT (n, 0);
    // The tolerance of 0.5 ms is about 22 samples, far less than the gap between 69 ms and the 10
    // ms that a plain duration would give.
    EXPECT_NEAR ((double) n / 44100.0, std::log (1000.0) * 0.01, 0.0005);
    EXPECT_EQ (e.stage, fm::Adsr::Decay);
}

TEST (Adsr, WalksThroughItsStagesAndReturnsTheTargetOnEachLeavingSample)
{
    auto e = makeEnvelope (48000.0, 0.002f, 0.003f, 0.4f, 0.004f);
    e.noteOn();

    float value = 0.0f, previous = 0.0f;

    while (e.stage == fm::Adsr::Attack)
    {
        previous = value;
        value = e.next();
        // The strict rise also holds on the leaving sample, where the value jumps from just under
        // 0.999 to 1.
        EXPECT_GT (value, previous);
    }

    // The sample that meets the threshold returns the target and stores it in level as well, so
    // the decay starts from exactly 1 and not from about 0.999.
    EXPECT_EQ (value, 1.0f);
    EXPECT_EQ (e.level, 1.0f);

    while (e.stage == fm::Adsr::Decay)
        value = e.next();

    EXPECT_EQ (value, 0.4f);
    EXPECT_EQ (e.level, 0.4f);
    EXPECT_EQ (e.stage, fm::Adsr::Sustain);

    // Sustain has no end of its own; only noteOff() moves this envelope on, since 0.4 is well
    // above the level that ends a held note.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (e.next(), 0.4f);

    e.noteOff();
    ASSERT_EQ (e.stage, fm::Adsr::Release);
    // The first release sample has already taken a step: with a time constant of 192 samples it is
    // about 0.4 × (1 - 1/192) ≈ 0.398.
    value = e.next();
    EXPECT_LT (value, 0.4f);

    while (e.stage == fm::Adsr::Release)
        value = e.next();

    EXPECT_EQ (value, 0.0f);
    EXPECT_EQ (e.level, 0.0f);
    EXPECT_TRUE (e.isIdle());
    // An idle envelope may still be stepped and goes on giving 0.
    EXPECT_EQ (e.next(), 0.0f);
}

TEST (Adsr, NoteOnRestartsFromZeroInEveryStage)
{
    // The stage is a plain int, so it can be set directly without playing up to it. The level of
    // 0.6 stands for a note still sounding, which noteOn() has to clear.
    for (const int stage : { 0, 1, 2, 3, 4 })
    {
        fm::Adsr e;
        e.stage = stage;
        e.level = 0.6f;
        e.noteOn();
        EXPECT_EQ (e.stage, fm::Adsr::Attack) << stage;
        EXPECT_EQ (e.level, 0.0f) << stage;
    }
}

TEST (Adsr, NoteOffReleasesEverySoundingStageAndLeavesIdleAlone)
{
    // The stage before noteOff() and the stage expected right after it, with no sample stepped in
    // between.
    struct Case
    {
        int stage;
        int after;
    };

    const Case cases[] = { { fm::Adsr::Idle, fm::Adsr::Idle },
                           { fm::Adsr::Attack, fm::Adsr::Release },
                           { fm::Adsr::Decay, fm::Adsr::Release },
                           { fm::Adsr::Sustain, fm::Adsr::Release },
                           { fm::Adsr::Release, fm::Adsr::Release } };

    for (const auto& c : cases)
    {
        fm::Adsr e;
        e.stage = c.stage;
        e.level = 0.3f;
        e.noteOff();
        EXPECT_EQ (e.stage, c.after) << c.stage;
        // noteOff() changes the stage only. The level stays, so the release continues from
        // wherever the note was, and a second noteOff() during the release does not restart it.
        EXPECT_EQ (e.level, 0.3f) << c.stage;
    }
}

TEST (Adsr, SustainIsReadLiveAndReleaseStartsFromTheEnteringLevel)
{
    auto e = makeEnvelope (44100.0, 0.001f, 0.001f, 0.5f, 0.1f);
    e.noteOn();

    while (e.stage != fm::Adsr::Sustain)
        e.next();

    ASSERT_EQ (e.level, 0.5f);

    e.sustain = 0.9f;
    // While holding, next() returns the sustain parameter and leaves level alone, so the two can
    // differ: 0.9 is heard while 0.5 is stored.
    EXPECT_EQ (e.next(), 0.9f);
    EXPECT_EQ (e.level, 0.5f);

    // The release steps from the held 0.5, not from the raised 0.9.
    e.noteOff();
    const float first = e.next();
    EXPECT_LT (first, 0.5f);
    // The release constant is 4410 samples, so one step from 0.5 gives about 0.4999. A release
    // from the raised sustain would give about 0.8998 and fail the check above.
    EXPECT_GT (first, 0.49f);
}

TEST (Adsr, SustainAtOrBelowOneThousandthEndsTheEnvelope)
{
    struct Case
    {
        float sustain;
        bool ends;
    };

    // 0.001 itself still ends the envelope, while 0.0011 just above it holds. The negative sustain
    // shows that the comparison is on the signed value, not on its magnitude.
    const Case cases[] = { { 0.0f, true }, { 0.001f, true }, { -0.5f, true }, { 0.0011f, false } };

    for (const auto& c : cases)
    {
        auto e = makeEnvelope (44100.0, 0.001f, 0.001f, c.sustain, 0.1f);
        e.noteOn();

        float last = 1.0f;

        // Attack and decay have a time constant of 44.1 samples and take a little over 300 samples
        // each, so 4000 samples end well inside the hold or the idle stage.
        for (int i = 0; i < 4000; ++i)
            last = e.next();

        EXPECT_EQ (e.isIdle(), c.ends) << c.sustain;
        EXPECT_EQ (last, c.ends ? 0.0f : c.sustain) << c.sustain;
    }
}

TEST (Adsr, TimesBelowOneMillisecondActAsOneMillisecond)
{
    auto minimum = makeEnvelope (44100.0, 0.001f, 0.001f, 0.3f, 0.001f);

    for (const float shortTime : { 0.0f, -2.0f, 0.0005f })
    {
        auto e = makeEnvelope (44100.0, shortTime, shortTime, 0.3f, shortTime);
        // A fresh copy for each short time, since stepping m in the last round has moved its
        // state.
        auto m = minimum;
        e.noteOn();
        m.noteOn();

        for (int i = 0; i < 600; ++i)
        {
            if (i == 300)
            {
                e.noteOff();
                m.noteOff();
            }

            // Equal bits mean that the time is raised to 0.001 before the coefficient is computed.
            // Used as it is, a time of 0 would divide by zero and -2 would turn the exponent
            // positive.
            ASSERT_EQ (bitsOf (e.next()), bitsOf (m.next())) << shortTime << " sample " << i;
        }
    }
}

//==============================================================================
// Long stage times: the plain single-precision step stops moving `level` short of the
// stage's threshold. The engine ends the stage on that sample instead.

struct StallCase
{
    // Used for messages only, so names may repeat; PrintTo adds the rate that tells such rows
    // apart.
    const char* name;
    double rate;
    int stage; // the stage that stalls
    // Given to the stalling stage alone, in seconds; enterStage keeps the other two times at
    // 0.001.
    float time;
    // The target when the decay stalls, and the level from which a stalling release starts.
    float sustain;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter; without it, a failing case would be printed as raw bytes.
void PrintTo (const StallCase& c, std::ostream* os)
{
    *os << c.name << " @ " << c.rate;
}

class AdsrStall : public ::testing::TestWithParam<StallCase>
{
};

// Brings the envelope into the given stage, with the stalling time on that stage only.
fm::Adsr enterStage (const StallCase& c)
{
    // At 1 ms the stages before the stalling one take only some hundreds of samples and end by
    // their normal threshold.
    auto e = makeEnvelope (c.rate, 0.001f, 0.001f, c.sustain, 0.001f);

    if (c.stage == fm::Adsr::Attack)
        e.attack = c.time;
    else if (c.stage == fm::Adsr::Decay)
        e.decay = c.time;
    else
        e.release = c.time;

    e.noteOn();

    if (c.stage == fm::Adsr::Release)
    {
        // Going through Sustain first makes the release start at exactly c.sustain.
        while (e.stage != fm::Adsr::Sustain)
            e.next();

        e.noteOff();
    }
    else
    {
        // For an attack this loop does not run, because noteOn() has already set the stage. For a
        // decay it plays the whole attack, so the decay starts from a level of exactly 1.
        while (e.stage != c.stage)
            e.next();
    }

    return e;
}

TEST_P (AdsrStall, PlainStepStallsAndTheEngineEndsTheStageOnTheStalledSample)
{
    const auto& c = GetParam();
    auto engine = enterStage (c);
    // The copy is taken after the stage is entered, so both start from the same level. In the loop
    // below plain is stepped first, which leaves engine one step behind when the stall is found.
    auto plain = engine;

    // Without a stall the threshold is due after about ln (1000) ≈ 6.9 time constants, so 40 leave
    // ample room. For 1 s at 44.1 kHz the limit is 1,764,000 steps.
    const long limit = (long) (40.0 * c.rate * (double) c.time); // far beyond the threshold

    long stalledAt = -1;

    for (long n = 0; n < limit && plain.stage == c.stage; ++n)
    {
        const float before = plain.level;
        const float expected = reference::envelopeNext (plain, StallRule::unmended);

        // An unchanged level counts as a stall only if the stage is unchanged too. The break comes
        // before engine.next(), so the engine has still to take the stalled sample, as the checks
        // after the loop need.
        if (plain.level == before && plain.stage == c.stage)
        {
            stalledAt = n;
            break;
        }

        // Until the stall both steps are the same.
        ASSERT_EQ (bitsOf (engine.next()), bitsOf (expected)) << "sample " << n;
        ASSERT_EQ (engine.stage, c.stage) << "sample " << n;
    }

    // If the plain step reaches its threshold, the loop ends through its stage condition and
    // stalledAt is still -1.
    ASSERT_GE (stalledAt, 0) << "the plain step did not stall; the case tests nothing";

    // The plain step stays stuck for good ...
    for (int i = 0; i < 10000; ++i)
        reference::envelopeNext (plain, StallRule::unmended);

    EXPECT_EQ (plain.stage, c.stage);

    // ... while the engine leaves on the stalled sample exactly as if the threshold was met.
    const float value = engine.next();

    // Each branch expects what a met threshold gives: the stage's target both as the returned
    // value and as the stored level, and the next stage.
    if (c.stage == fm::Adsr::Attack)
    {
        EXPECT_EQ (value, 1.0f);
        EXPECT_EQ (engine.level, 1.0f);
        EXPECT_EQ (engine.stage, fm::Adsr::Decay);
    }
    else if (c.stage == fm::Adsr::Decay)
    {
        EXPECT_EQ (value, c.sustain);
        EXPECT_EQ (engine.level, c.sustain);
        EXPECT_EQ (engine.stage, fm::Adsr::Sustain);
    }
    else
    {
        EXPECT_EQ (value, 0.0f);
        EXPECT_EQ (engine.level, 0.0f);
        EXPECT_EQ (engine.stage, fm::Adsr::Idle);
    }
}

// Attack and decay times stall above about 0.35 s at 96 kHz, 0.7 s at 48 kHz and 0.76 s at
// 44.1 kHz (towards sustains near 0.7). A release approaches 0, where the ulp shrinks with the
// level, so it stalls only once the coefficient rounds to exactly 1 (times of several minutes),
// and then on its first sample.
const StallCase stallCases[] = {
    { "attack 1 s", 44100.0, fm::Adsr::Attack, 1.0f, 0.7f },
    { "attack 1 s", 48000.0, fm::Adsr::Attack, 1.0f, 0.7f },
    { "attack 0.5 s", 96000.0, fm::Adsr::Attack, 0.5f, 0.7f },
    { "attack 5 s", 44100.0, fm::Adsr::Attack, 5.0f, 0.7f },
    { "attack 5 s", 96000.0, fm::Adsr::Attack, 5.0f, 0.7f },
    { "decay 1 s to 0.7", 44100.0, fm::Adsr::Decay, 1.0f, 0.7f },
    { "decay 1 s to 0.7", 48000.0, fm::Adsr::Decay, 1.0f, 0.7f },
    { "decay 0.5 s to 0.7", 96000.0, fm::Adsr::Decay, 0.5f, 0.7f },
    { "decay 5 s to 0.2", 48000.0, fm::Adsr::Decay, 5.0f, 0.2f },
    { "decay 5 s to 0.2", 96000.0, fm::Adsr::Decay, 5.0f, 0.2f },
    { "release 1000 s", 44100.0, fm::Adsr::Release, 1000.0f, 0.7f },
    { "release 1000 s", 48000.0, fm::Adsr::Release, 1000.0f, 0.7f },
    { "release 500 s", 96000.0, fm::Adsr::Release, 500.0f, 0.7f },
};

// Each row becomes a test of its own, numbered by its place in the array, so inserting a row in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P (LongTimes, AdsrStall, ::testing::ValuesIn (stallCases));

// Times short enough never to stall: every sample of a whole note equals the plain step.
TEST (Adsr, ShortTimesGiveTheSameBitsAsThePlainStep)
{
    struct Case
    {
        double rate;
        float attack, decay, sustain, release;
    };

    // The row with a sustain of 0 falls idle by itself after its decay, at about 1.73 s, before
    // its hold of 1.85 s is over, so no noteOff() reaches it.
    const Case cases[] = {
        { 44100.0, 0.001f, 0.001f, 0.7f, 0.001f }, { 44100.0, 0.01f, 0.1f, 0.7f, 0.2f },
        { 44100.0, 0.3f, 0.5f, 0.2f, 2.0f },       { 48000.0, 0.6f, 0.6f, 0.7f, 10.0f },
        { 48000.0, 0.05f, 0.2f, 0.0f, 0.3f },      { 96000.0, 0.3f, 0.3f, 0.9f, 5.0f },
        { 96000.0, 0.002f, 1.0f, 0.05f, 1.0f },    { 22050.0, 1.2f, 1.2f, 0.5f, 3.0f },
    };

    for (const auto& c : cases)
    {
        auto engine = makeEnvelope (c.rate, c.attack, c.decay, c.sustain, c.release);
        engine.noteOn();
        auto plain = engine;

        // Attack and decay each need at most about 6.9 time constants here, so 7 of each plus 0.1
        // s reaches the sustain before the note is released. For 0.01 s and 0.1 s at 44.1 kHz that
        // is 0.87 s, about 38,367 samples.
        const long hold = (long) (c.rate * (7.0 * (c.attack + c.decay) + 0.1));
        long n = 0;

        // The 80 s cap keeps a stuck envelope from looping for ever. The longest release here, 10
        // s, falls from 0.7 to 0.001 in about 65.5 s and fits below it.
        for (; !plain.isIdle() && n < hold + (long) (c.rate * 80.0); ++n)
        {
            if (n == hold)
            {
                engine.noteOff();
                plain.noteOff();
            }

            ASSERT_EQ (bitsOf (engine.next()),
                       bitsOf (reference::envelopeNext (plain, StallRule::unmended)))
                << "rate " << c.rate << " attack " << c.attack << " sample " << n;
            ASSERT_EQ (engine.stage, plain.stage) << "sample " << n;
        }

        EXPECT_TRUE (plain.isIdle()) << "rate " << c.rate << " attack " << c.attack;
        EXPECT_TRUE (engine.isIdle());
    }
}

// The coefficient is reused while the time and rate stay the same; a change of either must
// take effect on the very next sample.
TEST (Adsr, ChangedTimesAndRatesTakeEffectOnTheNextSample)
{
    // The fixed seed repeats the same sequence of changes on each run, so the sample number in a
    // failure message can be found again.
    std::mt19937 random (7);
    // The range includes times below the 1 ms minimum as well as times long enough to stall.
    std::uniform_real_distribution<float> time (0.0f, 3.0f);
    std::uniform_real_distribution<float> level (0.0f, 1.0f);
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0 };

    fm::Adsr engine;
    engine.noteOn();
    auto plain = engine;

    for (int n = 0; n < 200000; ++n)
    {
        // A change every 97 samples, the first at sample 0, makes 2062 changes in the whole run.
        if (n % 97 == 0)
        {
            // 0 to 3 pick a parameter from the arrays below, 4 changes the rate and 5 sends a note
            // event.
            const auto change = random() % 6;
            const float value = change == 3 ? level (random) : time (random);
            // The order must match plainTargets and the choice of value above: index 3 has to stay
            // the sustain, which takes a level from 0 to 1 instead of a time.
            float* targets[] = { &engine.attack, &engine.decay, &engine.release, &engine.sustain };
            float* plainTargets[] = { &plain.attack, &plain.decay, &plain.release, &plain.sustain };

            if (change < 4)
            {
                *targets[change] = value;
                *plainTargets[change] = value;
            }
            else if (change == 4)
            {
                engine.sampleRate = plain.sampleRate = rates[random() % 4];
            }
            else
            {
                // Drawn once and applied to both envelopes; a draw for each would let them part.
                const bool on = random() % 2 == 0;
                on ? engine.noteOn() : engine.noteOff();
                on ? plain.noteOn() : plain.noteOff();
            }
        }

        // Called with the default stall rule, not with unmended as in the tests above: times of up
        // to 3 s can stall, and the unmended step would then stay stuck while the engine moves on.
        ASSERT_EQ (bitsOf (engine.next()), bitsOf (reference::envelopeNext (plain))) << n;
        ASSERT_EQ (reference::envelopeMismatch (engine, plain), "") << n;
    }
}

// A level from which the stage's step lands exactly on `boundary`, or NaN if none is found
// near the analytic one.
float levelSteppingOnto (float boundary, const fm::Adsr& e)
{
    const float time = e.stage == fm::Adsr::Attack  ? e.attack
                       : e.stage == fm::Adsr::Decay ? e.decay
                                                    : e.release;
    const float target = e.stage == fm::Adsr::Attack  ? 1.0f
                         : e.stage == fm::Adsr::Decay ? e.sustain
                                                      : 0.0f;
    // Written in single precision, with the same 1 ms minimum as the engine. For 0.002 s at 44.1
    // kHz it is 1 - exp (-1/88.2) ≈ 0.01127.
    const float factor = 1.0f - std::exp (-1.0f / ((float) e.sampleRate * std::max (time, 0.001f)));
    // Solves level + (target - level) × factor = boundary for level. An attack with boundary 0.999
    // and factor 0.01127 gives about 0.998989.
    float level = (boundary - target * factor) / (1.0f - factor);

    // Rounding can make the solved level miss by a few floats, so the search starts 4000
    // representable values below it and then tries 8000 upwards. The -10 and 10 only give
    // nextafter its direction.
    for (int k = 0; k < 4000; ++k)
        level = std::nextafter (level, -10.0f);

    for (int k = 0; k < 8000; ++k, level = std::nextafter (level, 10.0f))
        if (level + (target - level) * factor == boundary)
            return level;

    return std::numeric_limits<float>::quiet_NaN();
}

// The thresholds are exact: >= 0.999 and <= 0.001 leave on the boundary itself, the decay's
// strict < 0.001 distance does not. Checked for one envelope alone and for one lane among
// five stepped side by side.
TEST (Adsr, ThresholdsAreExactOnTheirBoundaries)
{
    struct Case
    {
        const char* name;
        int stage;
        float sustain;
        // The value on which the step under test lands exactly.
        float boundary;
        bool leaves;
    };

    // The nearest float below 0.001. The decay cases use a sustain of 0, so the distance to the
    // sustain is the level itself and no rounding in a subtraction blurs the boundary.
    const float justBelow = std::nextafter (0.001f, 0.0f);

    const Case cases[] = {
        { "attack onto 0.999", fm::Adsr::Attack, 0.5f, 0.999f, true },
        { "attack just short of 0.999", fm::Adsr::Attack, 0.5f, std::nextafter (0.999f, 0.0f),
          false },
        { "decay onto sustain + 0.001", fm::Adsr::Decay, 0.0f, 0.001f, false },
        { "decay onto sustain - 0.001", fm::Adsr::Decay, 0.0f, -0.001f, false },
        { "decay just inside sustain + 0.001", fm::Adsr::Decay, 0.0f, justBelow, true },
        { "decay just inside sustain - 0.001", fm::Adsr::Decay, 0.0f, -justBelow, true },
        { "release onto 0.001", fm::Adsr::Release, 0.5f, 0.001f, true },
        { "release just above 0.001", fm::Adsr::Release, 0.5f, std::nextafter (0.001f, 1.0f),
          false },
    };

    for (const auto& c : cases)
    {
        bool found = false;

        // Whether some float steps exactly onto the boundary depends on the factor, so up to 15
        // times from 0.002 s to about 0.164 s are tried until one works.
        for (float time = 0.002f; time < 0.2f && !found; time *= 1.37f)
        {
            fm::Adsr e = makeEnvelope (44100.0, time, time, c.sustain, time);
            // Stage and level are set directly; noteOn() would clear the level that was searched
            // for.
            e.stage = c.stage;
            e.level = levelSteppingOnto (c.boundary, e);

            if (std::isnan (e.level))
                continue;

            found = true;

            auto single = e;
            const float expected = single.next();
            const float leavingValue = c.stage == fm::Adsr::Attack  ? 1.0f
                                       : c.stage == fm::Adsr::Decay ? c.sustain
                                                                    : 0.0f;
            // A step that leaves returns the stage's target; one that stays returns the value it
            // landed on, which is the boundary.
            EXPECT_EQ (expected, c.leaves ? leavingValue : c.boundary) << c.name;
            EXPECT_EQ (single.stage != c.stage, c.leaves) << c.name;

            auto block = e;
            float value = 0.0f;
            block.nextBlock (&value, 1);
            EXPECT_EQ (bitsOf (value), bitsOf (expected)) << c.name;
            EXPECT_EQ (reference::envelopeMismatch (block, single), "") << c.name;

            // Neighbours in different stages, with others[2] left idle, surround the tested lane,
            // so a decision taken for one lane must not spill into another.
            fm::Adsr others[4];
            others[0].noteOn();
            others[1].stage = fm::Adsr::Sustain;
            others[3].stage = fm::Adsr::Release;
            others[3].level = 0.5f;
            auto lane = e;
            fm::Adsr* envelopes[] = { &others[0], &others[1], &lane, &others[2], &others[3] };
            float values[5][3];
            float* outputs[] = { values[0], values[1], values[2], values[3], values[4] };
            int idleAfter[5];
            fm::Adsr::nextBlocks (envelopes, outputs, idleAfter, 5, 1);
            EXPECT_EQ (bitsOf (values[2][0]), bitsOf (value)) << c.name;
            EXPECT_EQ (reference::envelopeMismatch (lane, single), "") << c.name;
        }

        // Without this check, a case for which no level was found would pass without having tested
        // anything.
        EXPECT_TRUE (found) << c.name << ": no level steps exactly onto the boundary";
    }
}

// Bad values are not folded by the envelope, but both forms must still agree bit for bit.
TEST (Adsr, BlockFormsAgreeWithSingleStepsOnNonFiniteValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        int stage;
        float level;
        float sustain;
    };

    // The last row uses a number that belongs to none of the stages; all forms must treat it
    // alike.
    const Case cases[] = {
        { "held infinite sustain", fm::Adsr::Sustain, 0.5f, inf },
        { "held NaN sustain", fm::Adsr::Sustain, 0.5f, nan },
        { "decay towards infinity", fm::Adsr::Decay, 0.5f, inf },
        { "decay towards NaN", fm::Adsr::Decay, 0.5f, nan },
        { "attack from NaN", fm::Adsr::Attack, nan, 0.5f },
        { "release from infinity", fm::Adsr::Release, inf, 0.5f },
        { "no stage at all", 9, 0.5f, 0.5f },
    };

    for (const auto& c : cases)
    {
        auto single = makeEnvelope (44100.0, 0.01f, 0.01f, c.sustain, 0.01f);
        single.stage = c.stage;
        single.level = c.level;
        auto block = single;
        auto lane = single;

        float values[100], laneValues[5][100];
        const int idleAfter = block.nextBlock (values, 100);

        fm::Adsr others[4];
        others[0].noteOn();
        others[2].stage = fm::Adsr::Sustain;
        fm::Adsr* envelopes[] = { &others[0], &lane, &others[1], &others[2], &others[3] };
        float* outputs[] = { laneValues[0], laneValues[1], laneValues[2], laneValues[3],
                             laneValues[4] };
        int idleAfters[5];
        fm::Adsr::nextBlocks (envelopes, outputs, idleAfters, 5, 100);

        // The run length stands for "did not fall idle in this run", which no sample index from 0
        // to 99 can be mistaken for.
        int expectedIdleAfter = 100;

        for (int i = 0; i < 100; ++i)
        {
            const float expected = single.next();
            // Comparing bits is needed here: NaN is unequal to itself, so a plain comparison would
            // fail even when both forms agree.
            ASSERT_EQ (bitsOf (values[i]), bitsOf (expected)) << c.name << " sample " << i;
            ASSERT_EQ (bitsOf (laneValues[1][i]), bitsOf (expected)) << c.name << " sample " << i;

            // Keeps the first index only. It is the sample whose step made the envelope idle, not
            // the one after it.
            if (expectedIdleAfter == 100 && single.isIdle())
                expectedIdleAfter = i;
        }

        EXPECT_EQ (idleAfter, expectedIdleAfter) << c.name;
        EXPECT_EQ (idleAfters[1], expectedIdleAfter) << c.name;
        EXPECT_EQ (reference::envelopeMismatch (block, single), "") << c.name;
        EXPECT_EQ (reference::envelopeMismatch (lane, single), "") << c.name;
    }
}

TEST (Adsr, BlockFormMatchesSingleStepsAndReportsWhereItFallsIdle)
{
    const int sizes[] = { 1, 7, 64, 300 };

    for (const int size : sizes)
    {
        auto single = makeEnvelope (44100.0, 0.003f, 0.01f, 0.3f, 0.02f);
        single.noteOn();
        auto block = single;

        std::vector<float> values ((size_t) size);
        bool released = false;

        for (int done = 0; done < 20000; done += size)
        {
            // The release falls on the first block boundary at or after sample 3000, because a
            // block cannot be interrupted: 3000 for sizes 1 and 300, 3003 for 7 and 3008 for 64.
            if (!released && done >= 3000)
            {
                single.noteOff();
                block.noteOff();
                released = true;
            }

            const int idleAfter = block.nextBlock (values.data(), size);
            int expectedIdleAfter = size;

            for (int i = 0; i < size; ++i)
            {
                ASSERT_EQ (bitsOf (values[(size_t) i]), bitsOf (single.next()))
                    << "size " << size << " sample " << done + i;

                // A block that starts idle is already idle after its first step, so the expected
                // value is then 0.
                if (expectedIdleAfter == size && single.isIdle())
                    expectedIdleAfter = i;
            }

            ASSERT_EQ (idleAfter, expectedIdleAfter) << "size " << size << " at " << done;
            ASSERT_EQ (reference::envelopeMismatch (block, single), "");
        }

        // The release from about 0.306 takes some 5,050 samples, so the envelope is idle long
        // before the 20,000 samples are over.
        EXPECT_TRUE (block.isIdle());
    }
}

// The state `samples` steps before `e` next changes stage, found by stepping it.
fm::Adsr stateBeforeStageChange (fm::Adsr e, int samples)
{
    // A ring of the latest states, filled with the starting state so that a stage shorter than
    // `samples` steps returns that one.
    std::vector<fm::Adsr> recent ((size_t) samples, e);
    const int stage = e.stage;
    long steps = 0;

    // Ends only when the stage changes, so the envelope passed in must be in a stage that it
    // leaves by itself.
    for (; e.stage == stage; ++steps)
    {
        recent[(size_t) (steps % samples)] = e;
        e.next();
    }

    // This slot is the next to be overwritten and so holds the oldest state. With 77 samples and a
    // change on the 200th step, slot 200 % 77 = 46 was written at index 123, from which 77 steps
    // remain.
    return recent[(size_t) (steps % samples)];
}

// One call steps up to kMaxSideBySide envelopes side by side, more in several groups. Whatever
// the width, the run length and the position of an envelope among the others, every value,
// every idleAfter and every final state is that of the envelope stepped on its own.
TEST (Adsr, EnvelopesSteppedTogetherMatchEachSteppedAlone)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        fm::Adsr envelope;
        int noteOffAt; // the first run starting at or after this sample releases; -1: never
    };

    // Starts an envelope in the middle of a stage, which noteOn() cannot do.
    const auto make = [] (double rate, int stage, float level, float attack, float decay,
                          float sustain, float release)
    {
        auto e = makeEnvelope (rate, attack, decay, sustain, release);
        e.stage = stage;
        e.level = level;
        return e;
    };

    using A = fm::Adsr;
    // Both slow envelopes start just short of their stall. At 5 s and 96 kHz the factor is about
    // 1/480000, so near 1 a step is lost to rounding from about 0.9857 on, long before 0.999.
    const fm::Adsr slowAttack = make (96000.0, A::Attack, 0.985f, 5.0f, 0.01f, 0.5f, 0.01f);
    const fm::Adsr slowDecay = make (96000.0, A::Decay, 0.2037f, 0.01f, 5.0f, 0.2f, 0.01f);

    // The stall rows place the end of a stage at a known step, inside a run or across two runs.
    // With a sample rate of 0 the exponent is minus infinity and the factor 1, so a single step
    // lands on the target.
    const Case cases[] = {
        { "attack, decay, sustain", make (48000.0, A::Attack, 0.0f, 0.002f, 0.003f, 0.5f, 0.004f),
          -1 },
        { "attack, decay, sustain, release",
          make (44100.0, A::Attack, 0.0f, 0.001f, 0.002f, 0.7f, 0.003f), 700 },
        { "release to idle", make (48000.0, A::Release, 0.8f, 0.01f, 0.01f, 0.5f, 0.003f), -1 },
        { "released in its attack", make (22050.0, A::Attack, 0.0f, 0.02f, 0.01f, 0.5f, 0.002f),
          150 },
        { "decay from below the sustain",
          make (48000.0, A::Decay, 0.2f, 0.01f, 0.002f, 0.6f, 0.01f), -1 },
        { "decay to a zero sustain, then idle",
          make (44100.0, A::Decay, 1.0f, 0.01f, 0.003f, 0.0f, 0.01f), -1 },
        { "held sustain", make (48000.0, A::Sustain, 0.3f, 0.01f, 0.01f, 0.6f, 0.002f), 1000 },
        { "sustain at 0.001 ends at once",
          make (48000.0, A::Sustain, 0.5f, 0.01f, 0.01f, 0.001f, 0.01f), -1 },
        { "idle", make (48000.0, A::Idle, 0.0f, 0.01f, 0.01f, 0.5f, 0.01f), 300 },
        { "attack stalls on its first step",
          make (96000.0, A::Attack, 0.998f, 5.0f, 0.001f, 0.5f, 0.001f), -1 },
        { "attack stalls after 77 steps", stateBeforeStageChange (slowAttack, 77), -1 },
        { "decay stalls after 140 steps", stateBeforeStageChange (slowDecay, 140), 900 },
        { "release from a negative level",
          make (48000.0, A::Release, -0.5f, 0.01f, 0.01f, 0.5f, 0.01f), -1 },
        { "no sample rate: each stage in one step",
          make (0.0, A::Attack, 0.0f, 0.01f, 0.01f, 0.5f, 0.01f), 40 },
        { "attack from NaN", make (48000.0, A::Attack, nan, 0.01f, 0.01f, 0.5f, 0.01f), -1 },
        { "release from infinity", make (48000.0, A::Release, inf, 0.01f, 0.01f, 0.5f, 0.01f), -1 },
        { "decay towards infinity", make (48000.0, A::Decay, 0.5f, 0.01f, 0.01f, inf, 0.01f), 500 },
        { "decay towards NaN", make (48000.0, A::Decay, 0.5f, 0.01f, 0.01f, nan, 0.01f), -1 },
        { "held infinite sustain", make (48000.0, A::Sustain, 0.5f, 0.01f, 0.01f, inf, 0.01f), -1 },
        { "no stage at all", make (48000.0, 9, 0.5f, 0.01f, 0.01f, 0.5f, 0.01f), -1 },
    };

    constexpr int kCases = (int) std::size (cases);
    constexpr int kSamples = 1500;
    const int widths[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 21 };
    const int runLengths[] = { 1, 3, 29, 64, 100, 1500 };

    for (const int width : widths)
    {
        for (const int runLength : runLengths)
        {
            // Turning the list through all its positions puts each case into each lane once for
            // every width and run length.
            for (int rotation = 0; rotation < kCases; ++rotation)
            {
                std::vector<fm::Adsr> together, alone;
                std::vector<int> caseOf;

                for (int e = 0; e < width; ++e)
                {
                    // 7 shares no factor with the 20 cases, so neighbouring lanes differ and a
                    // case returns only after 20 lanes: at width 21, lane 20 repeats lane 0. With
                    // a case count divisible by 7 the lanes would repeat much sooner.
                    caseOf.push_back ((rotation + 7 * e) % kCases);
                    together.push_back (cases[caseOf.back()].envelope);
                    alone.push_back (cases[caseOf.back()].envelope);
                }

                std::vector<std::vector<float>> values ((size_t) width,
                                                        std::vector<float> ((size_t) runLength));
                // These pointers lead into together and values, neither of which may grow after
                // this point, since growing could move the elements.
                std::vector<fm::Adsr*> envelopes;
                std::vector<float*> outputs;

                for (int e = 0; e < width; ++e)
                {
                    envelopes.push_back (&together[(size_t) e]);
                    outputs.push_back (values[(size_t) e].data());
                }

                std::vector<int> idleAfter ((size_t) width);

                for (int done = 0; done < kSamples; done += runLength)
                {
                    for (int e = 0; e < width; ++e)
                    {
                        const int noteOffAt = cases[caseOf[(size_t) e]].noteOffAt;

                        // True for a single run, the first to start at or after noteOffAt. With
                        // 700 and runs of 64 that is 704, because 640 was still too early. With
                        // runs of 1500 the only start is 0, so nothing is released.
                        if (noteOffAt >= 0 && done >= noteOffAt && done - runLength < noteOffAt)
                        {
                            together[(size_t) e].noteOff();
                            alone[(size_t) e].noteOff();
                        }
                    }

                    fm::Adsr::nextBlocks (envelopes.data(), outputs.data(), idleAfter.data(), width,
                                          runLength);

                    for (int e = 0; e < width; ++e)
                    {
                        // A reference, so that the steps taken here carry over to the next run.
                        auto& single = alone[(size_t) e];
                        int expectedIdleAfter = single.isIdle() ? 0 : runLength;

                        for (int i = 0; i < runLength; ++i)
                        {
                            ASSERT_EQ (bitsOf (values[(size_t) e][(size_t) i]),
                                       bitsOf (single.next()))
                                << cases[caseOf[(size_t) e]].name << ": width " << width
                                << ", lane " << e << ", runs of " << runLength << ", sample "
                                << done + i;

                            if (expectedIdleAfter == runLength && single.isIdle())
                                expectedIdleAfter = i;
                        }

                        ASSERT_EQ (idleAfter[(size_t) e], expectedIdleAfter)
                            << cases[caseOf[(size_t) e]].name << ": width " << width << ", lane "
                            << e << ", runs of " << runLength << ", at " << done;
                        // The state is compared after each run, because a wrongly stored level or
                        // stage could otherwise show only in a later run, far from its cause.
                        ASSERT_EQ (reference::envelopeMismatch (together[(size_t) e], single), "")
                            << cases[caseOf[(size_t) e]].name << ": width " << width << ", lane "
                            << e << ", runs of " << runLength << ", at " << done;
                    }
                }
            }
        }
    }
}

} // namespace
