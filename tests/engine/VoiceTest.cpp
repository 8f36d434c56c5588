#include "engine/Voice.h"

#include "ReferenceVoice.h"
#include "VoiceStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using reference::bitsOf;

using voice_start::singleSine;
using voice_start::Start;
using voice_start::startVoice;

// The voice is taken by reference, so successive calls continue the same note. It goes through
// render() one sample at a time, not through renderBlock.
std::vector<float> renderSamples (fm::Voice& v, int numSamples)
{
    std::vector<float> out ((size_t) numSamples);

    for (auto& s : out)
        s = v.render();

    return out;
}

// A voice with real modulation: algorithm "2: 4 > 3 > 2 > 1" and assorted ratios.
fm::VoiceParams modulatedStack()
{
    fm::VoiceParams p;
    p.algorithm = 1;
    p.ops[1].coarse = 2.0f;
    p.ops[2].coarse = 3.0f;
    // Seven cents make the ratio about 3.012 instead of 3, so this operator's phase drifts against
    // the others over the note.
    p.ops[2].fine = 7.0f;
    p.ops[3].coarse = 0.5f;
    return p;
}

// Frequency of operator j during the last render(), from the advance of its phase.
double operatorFrequency (const fm::Voice& v, double phaseBefore, int j)
{
    // Phase is counted in cycles and wraps at 1, so a negative difference means one wrap. From
    // 0.995 to 0.005 the difference is -0.99, corrected to 0.01, which at 44100 Hz is 441 Hz. This
    // holds only while the operator advances less than one cycle per sample.
    double advance = v.opPhases[(size_t) j] - phaseBefore;

    if (advance < 0.0)
        advance += 1.0;

    return advance * v.sampleRate;
}

// Measures operator 1 across each render() and returns one value per sample: 880 Hz gives 12, 220
// Hz gives -12. The voice must still be running, because a phase that stands still would give the
// logarithm of zero.
std::vector<double> semitonesFrom440 (fm::Voice& v, int numSamples)
{
    std::vector<double> semis;

    for (int i = 0; i < numSamples; ++i)
    {
        const double before = v.opPhases[0];
        v.render();
        semis.push_back (12.0 * std::log2 (operatorFrequency (v, before, 0) / 440.0));
    }

    return semis;
}

//==============================================================================
TEST (Voice, DeclaredDefaults)
{
    const fm::Voice v;
    EXPECT_EQ (v.sampleRate, 44100.0);
    EXPECT_EQ (v.noteFrequency, 440.0f);
    EXPECT_EQ (v.velocity, 1.0f);
    EXPECT_EQ (v.bendCoeff, 0.01f);
    EXPECT_EQ (v.modCoeff, 0.005f);
    EXPECT_FALSE (v.isActive());

    for (const auto& e : v.opEnvelopes)
        EXPECT_TRUE (e.isIdle());

    const fm::VoiceParams p;
    EXPECT_EQ (p.ops[3].level, 0.8f);
    EXPECT_EQ (p.ops[0].decay, 0.1f);
    EXPECT_EQ (p.pitchSustain, 0.0f);
    EXPECT_EQ (p.lfoRate, 5.0f);
    EXPECT_EQ (p.algorithm, 0);
}

// Four equal sines in phase add up to 0.7 × 4 = 2.8, so a mix divided by the number of carriers
// would peak at 0.7 and fail.
TEST (Voice, AllCarriersSumWithoutNormalising)
{
    fm::VoiceParams p;
    p.algorithm = 0;

    for (auto& op : p.ops)
        op.level = 1.0f;

    auto v = startVoice (p);

    // Putting the envelopes directly into Sustain at level 1 removes the attack, so the plain sine
    // formula holds from the first sample.
    for (auto& e : v.opEnvelopes)
    {
        e.stage = fm::Adsr::Sustain;
        e.sustain = 1.0f;
        e.level = 1.0f;
    }

    const auto out = renderSamples (v, 200);

    for (size_t n = 0; n < out.size(); ++n)
    {
        // The phase advances before the sample is produced, hence n + 1: the first output is
        // already one step into the cycle.
        const double phase = (double) (n + 1) * 440.0 / 44100.0;
        EXPECT_NEAR (out[n], 0.7 * 4.0 * std::sin (2.0 * std::acos (-1.0) * phase), 2.0e-5) << n;
    }

    EXPECT_GT (*std::max_element (out.begin(), out.end()), 2.79f);
}

TEST (Voice, NoteAndRatiosSetTheOperatorFrequency)
{
    struct Case
    {
        int note;
        float coarse;
        float fine;
        double hz;
    };

    // The fine ratio is in cents and multiplies with the coarse one: 3.0 with -1200 cents is 440 ×
    // 3 / 2 = 660 Hz.
    const Case cases[] = {
        { 69, 1.0f, 0.0f, 440.0 },       { 81, 1.0f, 0.0f, 880.0 },
        { 57, 1.0f, 0.0f, 220.0 },       { 60, 1.0f, 0.0f, 261.6256 },
        { 69, 2.0f, 0.0f, 880.0 },       { 69, 0.25f, 0.0f, 110.0 },
        { 69, 1.0f, 1200.0f, 880.0 },    { 69, 1.0f, 100.0f, 466.1638 },
        { 69, 1.0f, -100.0f, 415.3047 }, { 69, 3.0f, -1200.0f, 660.0 },
    };

    for (const auto& c : cases)
    {
        auto p = singleSine();
        p.ops[0].coarse = c.coarse;
        p.ops[0].fine = c.fine;
        auto v = startVoice (p, { 48000.0, c.note });

        v.render();
        const double before = v.opPhases[0];
        v.render();
        EXPECT_NEAR (operatorFrequency (v, before, 0), c.hz, c.hz * 1.0e-5)
            << "note " << c.note << " coarse " << c.coarse << " fine " << c.fine;
    }
}

// The comparison can be exact because halving a float only changes its exponent. If velocity also
// scaled the modulators, the timbre would change and the two outputs would no longer differ by a
// constant factor.
TEST (Voice, VelocityScalesTheOutputButNotTheModulation)
{
    auto full = startVoice (modulatedStack(), { 44100.0, 60, 1.0f });
    auto half = startVoice (modulatedStack(), { 44100.0, 60, 0.5f });

    const auto a = renderSamples (full, 5000);
    const auto b = renderSamples (half, 5000);

    for (size_t n = 0; n < a.size(); ++n)
        ASSERT_EQ (b[n], 0.5f * a[n]) << n;
}

TEST (Voice, WithTheWheelAtZeroNoLfoSettingIsHeard)
{
    const auto base = modulatedStack();
    auto v = startVoice (base, { 48000.0, 57 });
    const auto expected = renderSamples (v, 24000);

    struct Change
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*apply) (fm::VoiceParams&);
    };

    const Change changes[] = {
        { "lfoPitch 2", [] (fm::VoiceParams& p) { p.lfoPitch = 2.0f; } },
        { "lfoLevel 1", [] (fm::VoiceParams& p) { p.lfoLevel = 1.0f; } },
        { "lfoRate 20", [] (fm::VoiceParams& p) { p.lfoRate = 20.0f; } },
        { "lfoWave triangle", [] (fm::VoiceParams& p) { p.lfoWave = fm::kTriangle; } },
        { "lfoWave saw", [] (fm::VoiceParams& p) { p.lfoWave = fm::kSaw; } },
        { "all at once",
          [] (fm::VoiceParams& p)
          {
              p.lfoPitch = 1.3f;
              p.lfoLevel = 0.7f;
              p.lfoRate = 0.01f;
              p.lfoWave = fm::kSquare;
          } },
    };

    for (const auto& change : changes)
    {
        auto p = base;
        change.apply (p);
        auto w = startVoice (p, { 48000.0, 57 });
        // The copy is taken before w renders, so the reference formulas start from the same state
        // as the engine.
        auto r = w;
        const auto out = renderSamples (w, 24000);

        // The plain per-sample formulas agree: this is a property of the voice, not of any
        // shortcut the engine takes with the wheel down.
        for (size_t n = 0; n < out.size(); ++n)
        {
            ASSERT_EQ (bitsOf (out[n]), bitsOf (expected[n])) << change.name << " sample " << n;
            ASSERT_EQ (bitsOf (reference::render (r)), bitsOf (expected[n]))
                << change.name << " sample " << n;
        }
    }
}

TEST (Voice, WheelUpSwingsThePitchByAtLeastHalfASemitone)
{
    struct Case
    {
        float lfoPitch;
        double swing;
    };

    // With the wheel fully up the depth is the larger of lfoPitch and half a semitone: 0.3 still
    // swings by 0.5, while 1.0 and 2.0 are used as they are.
    const Case cases[] = { { 0.0f, 0.5 }, { 0.3f, 0.5 }, { 1.0f, 1.0 }, { 2.0f, 2.0 } };

    for (const auto& c : cases)
    {
        auto p = singleSine();
        p.lfoPitch = c.lfoPitch;
        p.lfoRate = 5.0f;
        auto v = startVoice (p, { 48000.0, 69, 1.0f, 1.0f });

        // 52800 samples are 1.1 s at 48 kHz: a tenth of a second to pass over, then one full
        // second for counting crossings.
        const auto semis = semitonesFrom440 (v, 52800);
        const auto [low, high] = std::minmax_element (semis.begin(), semis.end());
        EXPECT_NEAR (*high, c.swing, 0.002) << c.lfoPitch;
        EXPECT_NEAR (*low, -c.swing, 0.002) << c.lfoPitch;

        // From 0.1 s to 1.1 s the pitch rises through the note's own five times: the LFO's 5 Hz.
        int upward = 0;

        for (size_t n = 4800; n < semis.size(); ++n)
            upward += semis[n - 1] < 0.0 && semis[n] >= 0.0 ? 1 : 0;

        EXPECT_EQ (upward, 5) << c.lfoPitch;
    }
}

// One second at an LFO rate of 1 Hz covers a whole tremolo cycle, so both extremes occur: peaks of
// about 0.35 and 1.05 around the plain 0.7.
TEST (Voice, TremoloGainSwingsBetweenHalfAndOneAndAHalf)
{
    auto p = singleSine();
    p.lfoLevel = 1.0f;
    p.lfoRate = 1.0f;
    auto v = startVoice (p, { 48000.0, 69, 1.0f, 1.0f });
    const auto out = renderSamples (v, 48000);

    // Peak of each carrier cycle (about 109 samples), relative to the untouched 0.7.
    float lowest = 10.0f, highest = 0.0f;

    for (size_t start = 2000; start + 110 < out.size(); start += 110)
    {
        float peak = 0.0f;

        // Taking absolute values means half a carrier cycle already contains a peak, so a window
        // of 110 samples still catches one when vibrato stretches the cycle a little.
        for (size_t n = start; n < start + 110; ++n)
            peak = std::max (peak, std::abs (out[n]));

        lowest = std::min (lowest, peak / 0.7f);
        highest = std::max (highest, peak / 0.7f);
    }

    EXPECT_NEAR (lowest, 0.5f, 0.01f);
    EXPECT_NEAR (highest, 1.5f, 0.01f);
}

TEST (Voice, BendAndWheelGlideWithTheirTimeConstants)
{
    struct Case
    {
        double rate;
        bool bend; // else the wheel
        double seconds;
    };

    const Case cases[] = { { 44100.0, true, 0.005 },
                           { 96000.0, true, 0.005 },
                           { 44100.0, false, 0.01 },
                           { 48000.0, false, 0.01 } };

    for (const auto& c : cases)
    {
        // The voice starts with both targets at zero and only then gets a target of 1, so the
        // value has to glide. After one time constant it should have covered 1 - 1/e, about 0.632
        // of the way, whatever the sample rate.
        auto v = startVoice (singleSine(), { c.rate });
        (c.bend ? v.bendTargetSemis : v.modDepthTarget) = 1.0f;

        for (int n = 0; n < (int) std::lround (c.seconds * c.rate); ++n)
            v.render();

        EXPECT_NEAR (c.bend ? v.bendSemis : v.modDepth, 1.0 - std::exp (-1.0), 0.002)
            << c.rate << (c.bend ? " bend" : " wheel");
    }
}

// The first two checks come before any render, so the jump belongs to the note start and not to a
// fast glide. The last one confirms that the bend is heard: two semitones above 440 Hz is about
// 493.9 Hz.
TEST (Voice, NoteStartJumpsToTheBendAndWheelTargets)
{
    auto v = startVoice (singleSine(), { 48000.0, 69, 1.0f, 0.6f, 2.0f });
    EXPECT_EQ (v.bendSemis, 2.0f);
    EXPECT_EQ (v.modDepth, 0.6f);

    v.params.lfoRate = 0.01f; // hold the vibrato near its zero crossing
    const auto semis = semitonesFrom440 (v, 2);
    EXPECT_NEAR (semis[1], 2.0, 0.01);
}

TEST (Voice, APitchEnvelopeInSustainKeepsASilentVoiceAlive)
{
    for (const float pitchSustain : { 0.5f, 0.0f })
    {
        auto p = singleSine();

        // With a sustain of zero the operator envelopes run out while the key is held, leaving the
        // pitch envelope as the only thing that can keep the voice active.
        for (auto& op : p.ops)
        {
            op.decay = 0.005f;
            op.sustain = 0.0f;
        }

        p.pitchSustain = pitchSustain;
        p.pitchRelease = 0.05f;
        auto v = startVoice (p, { 48000.0 });

        const auto held = renderSamples (v, 48000);

        for (const auto& e : v.opEnvelopes)
            ASSERT_TRUE (e.isIdle());

        if (pitchSustain == 0.0f)
        {
            // Nothing holds it: the voice ends by itself with the key still down.
            EXPECT_FALSE (v.isActive());
            continue;
        }

        EXPECT_TRUE (v.isActive());
        EXPECT_TRUE (
            std::all_of (held.end() - 1000, held.end(), [] (float s) { return s == 0.0f; }));

        v.noteOff();
        long n = 0;

        // The limit of one second keeps the test from hanging if the voice never ends. The
        // expected time comes from 0.5 × exp (-t / 0.05) falling to 0.001.
        while (v.isActive() && n < 48000)
        {
            EXPECT_EQ (v.render(), 0.0f);
            ++n;
        }

        // The pitch release from 0.5 ends after about ln (500) × 0.05 s ≈ 0.31 s.
        EXPECT_NEAR ((double) n / 48000.0, std::log (500.0) * 0.05, 0.005);
    }
}

// The first 4410 samples after the key is lifted span one release time of 0.1 s, which leaves
// about 37% of the level. A further second makes eleven release times, enough for the voice to
// end.
TEST (Voice, ReleaseSoundsOnAfterNoteOffThenTheVoiceEnds)
{
    auto p = singleSine();

    for (auto& op : p.ops)
        op.release = 0.1f;

    p.pitchRelease = 0.1f;
    auto v = startVoice (p, { 44100.0 });
    renderSamples (v, 4410);

    v.noteOff();
    const auto tail = renderSamples (v, 4410);
    EXPECT_GT (*std::max_element (tail.begin(), tail.end()), 0.25f);
    EXPECT_TRUE (v.isActive());

    renderSamples (v, 44100);
    EXPECT_FALSE (v.isActive());
}

TEST (Voice, RaisingTheSustainWhileHeldRaisesTheOutputAtOnce)
{
    auto p = singleSine();
    p.ops[0].sustain = 0.5f;
    p.ops[0].decay = 0.001f;
    auto plain = startVoice (p);
    renderSamples (plain, 2000);
    ASSERT_EQ (plain.opEnvelopes[0].stage, fm::Adsr::Sustain);

    // Copying the voice in mid-note gives both the same phases, so the sustain level is the only
    // difference. Going from 0.5 to 1.0 must double the very first sample, with no glide, and
    // doubling is exact in floating point.
    auto raised = plain;
    raised.opEnvelopes[0].sustain = 1.0f;

    const auto a = renderSamples (plain, 100);
    const auto b = renderSamples (raised, 100);

    for (size_t n = 0; n < a.size(); ++n)
        ASSERT_EQ (b[n], 2.0f * a[n]) << n;
}

TEST (Voice, RenderingAnInactiveVoiceChangesNothing)
{
    fm::Voice fresh;

    auto finished = startVoice (singleSine(), { 44100.0 });
    finished.noteOff();

    for (int n = 0; n < 10 * 44100 && finished.isActive(); ++n)
        finished.render();

    ASSERT_FALSE (finished.isActive());

    // Covers both ways of being inactive: never started, and played to its end.
    for (fm::Voice* v : { &fresh, &finished })
    {
        const fm::Voice before = *v;

        for (int n = 0; n < 100; ++n)
            ASSERT_EQ (v->render(), 0.0f);

        // The value 123 is a marker: renderBlock must return 0 and leave the buffer unwritten, so
        // callers cannot count on it to clear their output.
        std::vector<float> buffer (64, 123.0f);
        EXPECT_EQ (v->renderBlock (buffer.data(), 64), 0);
        EXPECT_TRUE (
            std::all_of (buffer.begin(), buffer.end(), [] (float s) { return s == 123.0f; }));
        EXPECT_EQ (reference::stateMismatch (before, *v), "");
    }
}

TEST (Voice, ANewNoteKeepsTheLfoPhaseAndRestartsEverythingElse)
{
    auto v = startVoice (modulatedStack(), { 48000.0, 60, 1.0f, 1.0f });
    // At 5 Hz, 3001 samples take the LFO to about 0.31 of a cycle, clearly away from zero and from
    // a wrap, so a reset would show and the sum checked at the end stays below 1.
    renderSamples (v, 3001);

    const double lfoPhase = v.lfoPhase;
    ASSERT_GT (lfoPhase, 0.0);

    v.noteOn (64, 0.8f);
    EXPECT_EQ (v.lfoPhase, lfoPhase);

    for (size_t j = 0; j < 4; ++j)
    {
        EXPECT_EQ (v.opPhases[j], 0.0) << j;
        EXPECT_EQ (v.opEnvelopes[j].stage, fm::Adsr::Attack) << j;
        EXPECT_EQ (v.opEnvelopes[j].level, 0.0f) << j;
    }

    EXPECT_EQ (v.pitchEnvelope.stage, fm::Adsr::Attack);

    v.render();
    EXPECT_EQ (v.lfoPhase, lfoPhase + 5.0 / 48000.0);
}

//==============================================================================
// Out-of-range inputs sound like the nearest valid ones, sample for sample.

void expectSameOutput (fm::Voice a, fm::Voice b, const char* what)
{
    // Both voices arrive by value, so the caller's own stay as they were. A failed ASSERT leaves
    // only this helper, and the calling test goes on with its next case.
    for (int n = 0; n < 6000; ++n)
        ASSERT_EQ (bitsOf (a.render()), bitsOf (b.render())) << what << " sample " << n;
}

TEST (Voice, AlgorithmIndicesOutsideTheTableFold)
{
    struct Case
    {
        int index;
        int row;
    };

    // Indices are clamped, not wrapped: 12 plays row 9, not row 2, and anything negative plays row
    // 0. The two integer limits catch arithmetic on the index that would overflow.
    const Case cases[] = { { 12, 9 },
                           { 10, 9 },
                           { std::numeric_limits<int>::max(), 9 },
                           { -1, 0 },
                           { std::numeric_limits<int>::min(), 0 } };

    for (const auto& c : cases)
    {
        auto p = modulatedStack();
        p.algorithm = c.index;
        auto q = p;
        q.algorithm = c.row;
        expectSameOutput (startVoice (p), startVoice (q),
                          ("algorithm " + std::to_string (c.index)).c_str());
    }
}

TEST (Voice, UnknownWaveformCodesPlayASine)
{
    for (const int code : { 7, 4, -1 })
    {
        auto p = modulatedStack();
        p.lfoWave = code;

        for (auto& op : p.ops)
            op.wave = code;

        // The wheel is fully up so that the LFO waveform reaches the output too. With it down, a
        // wrong lfoWave would go unnoticed.
        expectSameOutput (startVoice (p, { 44100.0, 60, 1.0f, 1.0f }),
                          startVoice (modulatedStack(), { 44100.0, 60, 1.0f, 1.0f }),
                          ("wave " + std::to_string (code)).c_str());
    }
}

TEST (Voice, SampleRatesOfZeroOrBelowCountAs44100)
{
    for (const double rate : { 0.0, -48000.0 })
    {
        auto v = startVoice (modulatedStack(), { rate });
        const auto w = startVoice (modulatedStack(), { 44100.0 });

        // The replacement rate has to reach the voice, its five envelopes and both smoothing
        // coefficients, since each of them depends on the rate separately.
        EXPECT_EQ (v.sampleRate, 44100.0);
        EXPECT_EQ (v.pitchEnvelope.sampleRate, 44100.0);

        for (const auto& e : v.opEnvelopes)
            EXPECT_EQ (e.sampleRate, 44100.0);

        EXPECT_EQ (v.bendCoeff, w.bendCoeff);
        EXPECT_EQ (v.modCoeff, w.modCoeff);
        expectSameOutput (v, w, "rate");
    }
}

TEST (Voice, VelocityIsClampedToZeroOne)
{
    struct Case
    {
        float given;
        float used;
    };

    // One value above the range, one below and one inside it, the last to show that valid
    // velocities pass through unchanged.
    const Case cases[] = { { 1.5f, 1.0f }, { -0.5f, 0.0f }, { 0.25f, 0.25f } };

    for (const auto& c : cases)
    {
        auto v = startVoice (modulatedStack(), { 44100.0, 60, c.given });
        EXPECT_EQ (v.velocity, c.used) << c.given;
        expectSameOutput (v, startVoice (modulatedStack(), { 44100.0, 60, c.used }), "velocity");
    }
}

} // namespace
