// The measurement code on signals whose answers are known in closed form, the
// FFT against a plain DFT, and the built-in phrases.
#include "Measurements.h"
#include "BankAudition.h"
#include "Fft.h"
#include "Phrases.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace render;

namespace
{
constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// A stereo test signal: sum of sines under an amplitude envelope.
juce::AudioBuffer<float> signal (double seconds, const std::vector<double>& hz,
                                 const std::function<double (double)>& amplitude)
{
    // Each partial is a unit sine from phase 0 and both channels are the same. With one partial
    // the envelope is therefore the peak level; with several, the partials add up.
    const int n = (int) std::lround (seconds * kRate);
    juce::AudioBuffer<float> b (2, n);

    for (int i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        double x = 0.0;
        for (double f : hz)
            x += std::sin (2.0 * kPi * f * t);
        for (int ch = 0; ch < 2; ++ch)
            b.setSample (ch, i, (float) (amplitude (t) * x));
    }

    return b;
}

// Takes seconds in the order first note-on, first note-off, last note-off. 0.5 s becomes 24000
// samples, and rounding to the nearest saves a product that falls just short of a whole number
// from losing one.
PhraseTiming timing (double on, double firstOff, double lastOff)
{
    return { (juce::int64) std::lround (on * kRate), (juce::int64) std::lround (firstOff * kRate),
             (juce::int64) std::lround (lastOff * kRate) };
}
} // namespace

TEST (Measurements, LevelsOfASteadySine)
{
    // 1 kHz has 48 samples in a cycle, so sample 12 lands on a crest and the peak is -6.02 dB. The
    // second holds 1000 whole cycles, which makes the RMS 0.5 / sqrt 2, or -9.03 dB.
    const auto b = signal (1.0, { 1000.0 }, [] (double) { return 0.5; });
    const auto m = measure (b, kRate, timing (0.0, 1.0, 1.0));

    EXPECT_NEAR (m.peakDb, 20.0 * std::log10 (0.5), 0.01);
    EXPECT_NEAR (m.rmsDb, 20.0 * std::log10 (0.5 / std::sqrt (2.0)), 0.01);
}

struct CentroidCase
{
    const char* label;
    std::vector<double> hz;
    // The plain mean of hz, since the partials are equally strong.
    double expected;
};

// Names the case in test listings.
void PrintTo (const CentroidCase& c, std::ostream* os)
{
    *os << c.label;
}

class SpectralCentroid : public testing::TestWithParam<CentroidCase>
{
};

TEST_P (SpectralCentroid, IsTheMeanOfEqualPartials)
{
    const auto c = GetParam();
    const auto b = signal (1.0, c.hz, [] (double) { return 0.2; });
    // Magnitudes of Hann frames vary by a little with where a partial falls
    // between bins, which moves the weighted mean by up to about 2 %.
    EXPECT_NEAR (spectralCentroidHz (b, kRate, 0, b.getNumSamples()), c.expected,
                 c.expected * 0.02);
}

// The case with three partials tells the mean from its neighbours: their median is 400 Hz and the
// middle of their range 1600 Hz. The labels become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Partials, SpectralCentroid,
                          testing::Values (CentroidCase { "sine_1k", { 1000.0 }, 1000.0 },
                                           CentroidCase { "sine_110", { 110.0 }, 110.0 },
                                           CentroidCase { "pair", { 500.0, 1500.0 }, 1000.0 },
                                           CentroidCase {
                                               "three", { 200.0, 400.0, 3000.0 }, 1200.0 }),
                          [] (const testing::TestParamInfo<CentroidCase>& info)
                          { return std::string (info.param.label); });

TEST (SpectralCentroid, OnlyThePhraseCounts)
{
    // 200 Hz during the phrase, 5 kHz after it.
    auto b = signal (1.0, { 200.0 }, [] (double) { return 0.3; });
    const auto after = signal (1.0, { 5000.0 }, [] (double) { return 0.3; });
    // Grows the buffer to 2 s and keeps the first second; the copy then fills the rest, so the
    // tone changes at sample 48000.
    b.setSize (2, 96000, true, true);
    for (int ch = 0; ch < 2; ++ch)
        b.copyFrom (ch, 48000, after, ch, 0, 48000);

    // The range ends with the phrase. Counting the tail as well would pull the result towards (200
    // + 5000) / 2 = 2600 Hz, far outside the 4 Hz allowed.
    EXPECT_NEAR (spectralCentroidHz (b, kRate, 0, 48000), 200.0, 4.0);
}

struct AttackCase
{
    const char* label;
    double onset; // seconds
    double tau;   // time constant of 1 - exp(-t / tau); 0: a step
    // Counted from the onset, not from the start of the buffer: a tau of 0.010 s gives 12.31 ms
    // whatever silence comes before.
    double expectedMs;
};

// Names the case in test listings.
void PrintTo (const AttackCase& c, std::ostream* os)
{
    *os << c.label;
}

class AttackTime : public testing::TestWithParam<AttackCase>
{
};

TEST_P (AttackTime, IsTheTimeToWithinThreeDbOfTheFirstNotesPeak)
{
    const auto c = GetParam();
    const auto b = signal (2.0, { 440.0 },
                           [&] (double t)
                           {
                               if (t < c.onset)
                                   return 0.0;
                               return c.tau > 0.0 ? 1.0 - std::exp (-(t - c.onset) / c.tau) : 1.0;
                           });
    // The note-off at 1.9 s comes 9.5 tau into the slowest envelope, so the note has reached full
    // level and the 3 dB mark lies under an amplitude of 1. The tolerance is 2 ms for the step and
    // the fast case, and 3 %, or 7.4 ms, for the slow one.
    const auto m = measure (b, kRate, timing (c.onset, 1.9, 1.9));
    // 1 ms steps, and the 10 ms windows ripple by about 1 % on a 440 Hz tone.
    EXPECT_NEAR (m.attackMs, c.expectedMs, std::max (2.0, c.expectedMs * 0.03));
}

// Within 3 dB means an amplitude of 10^(-3/20) = 0.708: 1 - exp(-t / tau)
// reaches it at t = 1.2308 tau. A step reaches it once half of a centred 10 ms
// window is in, right at the onset.
INSTANTIATE_TEST_SUITE_P (Envelopes, AttackTime,
                          testing::Values (AttackCase { "step", 0.2, 0.0, 0.0 },
                                           AttackCase { "fast", 0.1, 0.010, 12.31 },
                                           AttackCase { "slow", 0.0, 0.200, 246.2 }),
                          [] (const testing::TestParamInfo<AttackCase>& info)
                          { return std::string (info.param.label); });

TEST (ReleaseTime, IsTheTimeFromTheLastNoteOffToFortyDbUnderThePeak)
{
    // Full level until 0.5 s, then exp(-t / 0.1): -40 dB after 0.1 ln 100 = 0.4605 s.
    const auto decay = [] (double t) { return t < 0.5 ? 1.0 : std::exp (-(t - 0.5) / 0.1); };
    const auto b = signal (2.0, { 440.0 }, decay);
    const auto m = measure (b, kRate, timing (0.0, 0.5, 0.5));
    EXPECT_NEAR (m.releaseSeconds, 0.4605, 0.004);
    EXPECT_TRUE (m.releaseComplete);

    // The same decay cut at 0.8 s has only fallen to exp(-3), about -26 dB, so the -40 dB point
    // lies past the end of the buffer.
    const auto cut = signal (0.8, { 440.0 }, decay);
    const auto early = measure (cut, kRate, timing (0.0, 0.5, 0.5));
    EXPECT_FALSE (early.releaseComplete) << "the render ended 0.3 s after the note-off";
}

TEST (ReleaseTime, IsZeroForASoundThatDiedBeforeTheNoteOff)
{
    // This decay is 40 dB down after 0.02 ln 100 = 0.092 s, long before the note-off at 0.8 s. The
    // result must be exactly 0, not a negative time.
    const auto b = signal (1.0, { 440.0 }, [] (double t) { return std::exp (-t / 0.02); });
    const auto m = measure (b, kRate, timing (0.0, 0.8, 0.8));
    EXPECT_EQ (m.releaseSeconds, 0.0);
}

TEST (Measurements, SilenceIsMinusInfinityNotANumber)
{
    juce::AudioBuffer<float> silent (2, 48000);
    silent.clear();
    // The level of silence is the logarithm of 0, and a mean weighted by silence is 0 / 0. The
    // test pins minus infinity for the levels and 0 for the centroid; NaN fails each check.
    const auto m = measure (silent, kRate, timing (0.0, 0.5, 0.5));
    EXPECT_TRUE (std::isinf (m.peakDb) && m.peakDb < 0.0);
    EXPECT_TRUE (std::isinf (m.rmsDb) && m.rmsDb < 0.0);
    EXPECT_EQ (m.centroidHz, 0.0);
}

//==============================================================================
class FftAgainstDft : public testing::TestWithParam<int>
{
};

TEST_P (FftAgainstDft, AgreesOnRandomInput)
{
    const int order = GetParam();
    const Fft fft (order);
    const int n = fft.size();
    ASSERT_EQ (n, 1 << order);

    // The seed is fixed for each order, so a failure repeats with the same input on the next run.
    std::mt19937 rng (1234u + (unsigned) order);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<std::complex<float>> x ((size_t) n);
    for (auto& v : x)
        v = { dist (rng), dist (rng) };

    // perform works in place, so the copy keeps x for the DFT below.
    auto y = x;
    fft.perform (y.data());

    for (int k = 0; k < n; ++k)
    {
        // The reference is the defining sum in double precision, with a negative exponent and no
        // scaling, so perform must be a forward transform without a factor of 1/n.
        std::complex<double> sum;
        for (int t = 0; t < n; ++t)
            sum += std::complex<double> (x[(size_t) t]) *
                   std::polar (1.0, -2.0 * kPi * (double) k * t / n);
        // The tolerance grows with the square root of n, as the spectrum of random input does:
        // 0.0014 for n = 2 and 0.032 for n = 1024.
        EXPECT_NEAR (y[(size_t) k].real(), sum.real(), 1e-3 * std::sqrt ((double) n)) << k;
        EXPECT_NEAR (y[(size_t) k].imag(), sum.imag(), 1e-3 * std::sqrt ((double) n)) << k;
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, FftAgainstDft, testing::Values (1, 2, 5, 8, 10));

//==============================================================================
TEST (Phrases, EveryPhraseReleasesEveryNoteItPlays)
{
    for (const auto& p : getPhrases())
    {
        SCOPED_TRACE (p.name);
        const auto midi = phraseToMidi (p, kRate);
        // Strikes not yet released, by note number; a note not seen before starts at 0.
        std::map<int, int> held;
        int ons = 0;

        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            if (m.isNoteOn())
            {
                // The count before the increment must be 0, so a repeated note has to be released
                // before its next strike. When both fall on the same sample, their order in the
                // buffer decides.
                EXPECT_EQ (held[m.getNoteNumber()]++, 0)
                    << "note " << m.getNoteNumber() << " struck while held";
                ++ons;
            }
            else if (m.isNoteOff())
            {
                // A release must find exactly one strike; a stray one finds 0 and fails. JUCE
                // counts a note-on of velocity 0 as a note-off here.
                EXPECT_EQ (held[m.getNoteNumber()]--, 1);
            }
        }

        EXPECT_EQ (ons, (int) p.notes.size());
        for (const auto& [note, count] : held)
            EXPECT_EQ (count, 0) << note;
        // The last event must fall exactly on the phrase's end: for the 1.77 s arpeggio that is
        // sample 84960.
        EXPECT_EQ (midi.getLastEventTime(), secondsToSamples (p.endSeconds(), kRate));
    }
}

struct PhraseShape
{
    const char* name;
    int lowest, highest; // note numbers
    double endSeconds;
};

// Names the case in test listings.
void PrintTo (const PhraseShape& c, std::ostream* os)
{
    *os << c.name;
}

class PhraseDefinitions : public testing::TestWithParam<PhraseShape>
{
};

TEST_P (PhraseDefinitions, CoverTheirRangeAndLength)
{
    const auto c = GetParam();
    const auto* p = findPhrase (c.name);
    ASSERT_NE (p, nullptr);

    // Both start at the opposite end of the MIDI range, so the first note replaces them. A phrase
    // without notes would leave 127 and 0 and fail.
    int lo = 127, hi = 0;
    for (const auto& n : p->notes)
    {
        lo = std::min (lo, n.noteNumber);
        hi = std::max (hi, n.noteNumber);
    }

    EXPECT_EQ (lo, c.lowest);
    EXPECT_EQ (hi, c.highest);
    EXPECT_NEAR (p->endSeconds(), c.endSeconds, 1e-9);
}

// The held chord is C major for 2 s, the arpeggio spans two octaves, the bass
// riff stays below C3, the single note is middle C for 1 s.
INSTANTIATE_TEST_SUITE_P (
    BuiltIn, PhraseDefinitions,
    testing::Values (PhraseShape { "chord", 60, 67, 2.0 }, PhraseShape { "arp", 60, 84, 1.77 },
                     PhraseShape { "bass", 34, 48, 1.95 }, PhraseShape { "single", 60, 60, 1.0 }),
    [] (const testing::TestParamInfo<PhraseShape>& info) { return std::string (info.param.name); });

struct CategoryPhrase
{
    const char* category;
    const char* phrase;
};

// Names the case in test listings.
void PrintTo (const CategoryPhrase& c, std::ostream* os)
{
    *os << c.category;
}

class CategoryPhrases : public testing::TestWithParam<CategoryPhrase>
{
};

TEST_P (CategoryPhrases, FitTheKindOfSound)
{
    EXPECT_STREQ (phraseForCategory (GetParam().category).name, GetParam().phrase);
}

INSTANTIATE_TEST_SUITE_P (
    Bank, CategoryPhrases,
    testing::Values (CategoryPhrase { "Bass", "bass" }, CategoryPhrase { "Pads", "chord" },
                     CategoryPhrase { "Keys", "arp" }, CategoryPhrase { "Plucks", "arp" },
                     CategoryPhrase { "Leads", "melody" }, CategoryPhrase { "Bells", "strikes" },
                     CategoryPhrase { "FX", "held" }),
    [] (const testing::TestParamInfo<CategoryPhrase>& info)
    { return std::string (info.param.category); });

TEST (CategoryPhrases, CoverEveryCategoryOfTheBank)
{
    // The table above is written by hand, while this loop takes its categories from the bank, so
    // one added there without a phrase of its own shows up here.
    for (const auto& c : bankCategories())
        EXPECT_STRNE (phraseForCategory (c).name, "single") << c << " falls back to one note";
}
