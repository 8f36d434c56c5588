// Minutes of audio, rendered offline, of random MIDI (notes on all
// channels, pitch bend, modulation wheel, reset-all-controllers, all-notes-off,
// sustain pedal) under random parameter automation and scenes that hold the
// extremes of the ranges, at sample rates from 8 kHz to 192 kHz and block
// sizes from 1 to 4096 samples. Every sample must be finite without the
// processor's non-finite guard ever firing, and no voice may still sound once
// every note has been let go and the longest release has passed.
//
// The normal test run plays half a minute of audio; tools/run-stress.sh plays
// ten (VELMORA_STRESS_SECONDS=600). Scenes shorten with the run, so a short run
// still holds every scene at every sample rate.
#include "reliability/ProcessorChecks.h"
#include "support/TempDataFolder.h"
#include "synth/FmVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace
{
// A set of plain parameter values held for a while; automation leaves them alone.
struct Scene
{
    const char* name;
    std::vector<std::pair<juce::String, float>> values;
};

std::vector<std::pair<juce::String, float>> everyOperator (const char* suffix, float value)
{
    std::vector<std::pair<juce::String, float>> v;
    for (int op = 1; op <= 4; ++op)
        v.emplace_back ("op" + juce::String (op) + "_" + suffix, value);
    return v;
}

std::vector<Scene> makeScenes()
{
    auto join = [] (std::initializer_list<std::vector<std::pair<juce::String, float>>> parts)
    {
        std::vector<std::pair<juce::String, float>> all;
        for (const auto& p : parts)
            all.insert (all.end(), p.begin(), p.end());
        return all;
    };

    return {
        { "delay feedback 0.95, mix 1, 1000 ms, space 1",
          { { "dly_fdbk", 0.95f },
            { "dly_mix", 1.0f },
            { "dly_time", 1000.0f },
            { "macro_space", 1.0f } } },
        { "delay feedback 0.95, mix 1, 1 ms",
          { { "dly_fdbk", 0.95f }, { "dly_mix", 1.0f }, { "dly_time", 1.0f } } },
        { "low-pass, resonance 10 at 20 Hz",
          { { "filter_type", 1.0f },
            { "filter_reso", 10.0f },
            { "filter_cutoff", 20.0f },
            { "macro_brightness", 0.0f },
            { "macro_body", 1.0f } } },
        { "low-pass, resonance 10 at 20 kHz",
          { { "filter_type", 1.0f },
            { "filter_reso", 10.0f },
            { "filter_cutoff", 20000.0f },
            { "macro_brightness", 1.0f },
            { "macro_body", 0.0f } } },
        { "high-pass, resonance 10 at 20 Hz",
          { { "filter_type", 2.0f }, { "filter_reso", 10.0f }, { "filter_cutoff", 20.0f } } },
        { "high-pass, resonance 10 at 20 kHz",
          { { "filter_type", 2.0f }, { "filter_reso", 10.0f }, { "filter_cutoff", 20000.0f } } },
        { "all macros 0",
          { { "macro_brightness", 0.0f },
            { "macro_movement", 0.0f },
            { "macro_body", 0.0f },
            { "macro_space", 0.0f } } },
        { "all macros 1",
          { { "macro_brightness", 1.0f },
            { "macro_movement", 1.0f },
            { "macro_body", 1.0f },
            { "macro_space", 1.0f } } },
        { "loudest: all carriers at full level, every effect at full mix",
          join ({ { { "algorithm", 0.0f },
                    { "master", 1.0f },
                    { "rev_mix", 1.0f },
                    { "rev_size", 1.0f },
                    { "cho_mix", 1.0f },
                    { "cho_depth", 1.0f },
                    { "dly_mix", 1.0f },
                    { "dly_fdbk", 0.95f } },
                  everyOperator ("level", 1.0f),
                  everyOperator ("sustain", 1.0f) }) },
        { "shortest envelopes", join ({ everyOperator ("attack", 0.001f),
                                        everyOperator ("decay", 0.001f),
                                        everyOperator ("release", 0.001f),
                                        { { "pitch_attack", 0.001f },
                                          { "pitch_decay", 0.001f },
                                          { "pitch_release", 0.001f },
                                          { "pitch_depth", 24.0f } } }) },
        { "longest envelopes", join ({ everyOperator ("attack", 5.0f),
                                       everyOperator ("decay", 5.0f),
                                       everyOperator ("release", 10.0f),
                                       { { "pitch_attack", 5.0f },
                                         { "pitch_decay", 5.0f },
                                         { "pitch_release", 10.0f } } }) },
        { "highest pitch: ratio 16 +100 cents, pitch envelope +24, bend range 12, fastest LFO",
          join ({ everyOperator ("coarse", 16.0f),
                  everyOperator ("fine", 100.0f),
                  { { "pitch_depth", 24.0f },
                    { "pitch_sustain", 1.0f },
                    { "bend_range", 12.0f },
                    { "lfo_rate", 20.0f },
                    { "lfo_pitch", 2.0f },
                    { "lfo_level", 1.0f } } }) },
        { "lowest pitch: ratio 0.25 -100 cents, pitch envelope -24, slowest LFO",
          join ({ everyOperator ("coarse", 0.25f),
                  everyOperator ("fine", -100.0f),
                  { { "pitch_depth", -24.0f },
                    { "pitch_sustain", 1.0f },
                    { "lfo_rate", 0.01f } } }) },
        { "square and saw operators, feedback-free chain",
          join ({ everyOperator ("wave", 3.0f), { { "algorithm", 1.0f } } }) },
        { "defaults", {} },
    };
}

// Sample rate and its share of the run's random playing.
struct Segment
{
    double rate;
    double share;
};

constexpr Segment kSegments[] = {
    { 8000.0, 0.2 }, { 44100.0, 0.2 }, { 48000.0, 0.4 }, { 96000.0, 0.1 }, { 192000.0, 0.1 }
};
constexpr int kMaxBlock = 4096;

// Seconds of random playing in the whole run.
double runSeconds()
{
    if (const char* text = std::getenv ("VELMORA_STRESS_SECONDS"))
        if (const double seconds = std::atof (text); seconds > 0.0)
            return seconds;
    return 30.0;
}

// A scene lasts 1/150 of the run (4 s in ten minutes): the shortest segment,
// a tenth of the run, then visits all 15 scenes.
double sceneSeconds()
{
    return runSeconds() / 150.0;
}

class StressRun
{
public:
    explicit StressRun (FmSynthAudioProcessor& processor)
        : p (processor)
        , scenes (makeScenes())
        , buffer (2, kMaxBlock)
    {
        midi.ensureSize (8192);
    }

    void prepare (double newRate)
    {
        rate = newRate;
        p.setRateAndBufferSizeDetails (rate, kMaxBlock);
        p.prepareToPlay (rate, kMaxBlock);
        held.clear(); // changing the rate stops every note
    }

    // Random playing for the given number of seconds.
    void play (double seconds)
    {
        const auto frames = (juce::int64) (seconds * rate);
        juce::int64 done = 0;

        while (done < frames)
        {
            const int n = (int) std::min<juce::int64> (pickBlockSize(), frames - done);

            if (sceneFrames <= 0)
                startNextScene();

            midi.clear();
            addRandomEvents (n);
            render (n);
            done += n;
            sceneFrames -= n;
        }
    }

    // Lets go of every held note properly (pedals up, note-offs), then waits
    // for the longest release. Returns the voices still sounding.
    int releaseByNoteOffs()
    {
        midi.clear();
        for (int ch = 1; ch <= 16; ++ch)
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, 64, 0), 0);
        for (auto [ch, note] : held)
            midi.addEvent (juce::MidiMessage::noteOff (ch, note), 0);
        held.clear();
        render (256);
        return waitForTheLongestRelease();
    }

    // Sends all-notes-off on every channel, then waits for the longest release.
    int releaseByAllNotesOff()
    {
        midi.clear();
        for (int ch = 1; ch <= 16; ++ch)
            midi.addEvent (juce::MidiMessage::allNotesOff (ch), 0);
        held.clear();
        render (256);
        return waitForTheLongestRelease();
    }

    std::string guardReport() const { return firstGuardFiring; }
    int nonFiniteSamples() const { return nonFinite; }
    float peak() const { return peakMagnitude; }
    juce::int64 frames() const { return framesRendered; }

private:
    int waitForTheLongestRelease()
    {
        // A release is a one-pole decay with the release time as its time
        // constant, ending below 0.001: ln (1000) < 7 time constants, and the
        // single-precision step of long releases at high rates can be a few
        // percent short of the exact one. Ten time constants are plenty.
        float longest = p.getApvts().getRawParameterValue ("pitch_release")->load();
        for (int op = 1; op <= 4; ++op)
            longest = std::max (
                longest,
                p.getApvts().getRawParameterValue ("op" + juce::String (op) + "_release")->load());

        auto remaining = (juce::int64) ((10.0 * longest + 0.05) * rate);
        midi.clear();

        // Rendering stops early once every voice is silent.
        while (remaining > 0 && soundingVoices() > 0)
        {
            const int n = (int) std::min<juce::int64> (kMaxBlock, remaining);
            render (n);
            remaining -= n;
        }

        return soundingVoices();
    }

    int soundingVoices() const
    {
        int sounding = 0;

        for (int i = 0; i < p.getSynth().getNumVoices(); ++i)
        {
            auto* voice = dynamic_cast<FmVoice*> (p.getSynth().getVoice (i));
            if (voice->isVoiceActive() || voice->getEngineVoice().isActive())
                ++sounding;
        }

        return sounding;
    }

    int pickBlockSize()
    {
        static constexpr int sizes[] = { 1,   7,   32,  64,   100,  128,  256,
                                         441, 480, 512, 1000, 1024, 2048, 4096 };

        if (rng.nextInt (200) == 0)
            return 0;

        return rng.nextInt (4) == 0 ? 1 + rng.nextInt (kMaxBlock)
                                    : sizes[rng.nextInt ((int) std::size (sizes))];
    }

    // How many events of a kind, at the given rate per second, fall into n frames.
    int eventsIn (int n, double perSecond)
    {
        const double expected = perSecond * n / rate;
        int count = (int) expected;
        if (rng.nextDouble() < expected - count)
            ++count;
        return count;
    }

    int randomChannel() { return rng.nextInt (3) == 0 ? 1 + rng.nextInt (16) : 1; }

    enum class Kind
    {
        noteOn,
        noteOff,
        bend,
        modWheel,
        resetControllers,
        sustain,
        allNotesOff
    };

    // The block's events, in a random order of kinds, at ascending positions:
    // the tracking of held notes follows the order in which the synthesiser
    // sees them.
    void addRandomEvents (int n)
    {
        if (n == 0)
            return;

        kinds.clear();
        const std::pair<Kind, double> perSecond[] = {
            { Kind::noteOn, 30.0 },      { Kind::noteOff, 30.0 },         { Kind::bend, 20.0 },
            { Kind::modWheel, 10.0 },    { Kind::resetControllers, 0.2 }, { Kind::sustain, 0.5 },
            { Kind::allNotesOff, 0.05 },
        };

        for (auto [kind, rate] : perSecond)
            for (int k = eventsIn (n, rate); --k >= 0;)
                kinds.push_back (kind);

        for (int i = (int) kinds.size(); i > 1; --i)
            std::swap (kinds[(size_t) i - 1], kinds[(size_t) rng.nextInt (i)]);

        positions.clear();
        for (size_t i = 0; i < kinds.size(); ++i)
            positions.push_back (rng.nextInt (n));
        std::sort (positions.begin(), positions.end());

        for (size_t i = 0; i < kinds.size(); ++i)
            midi.addEvent (makeEvent (kinds[i]), positions[i]);

        // Automation of the parameters the scene leaves free, often at an end of the range.
        const auto& parameters = p.getParameters();
        for (int k = eventsIn (n, 4.0); --k >= 0;)
        {
            auto* param = dynamic_cast<juce::RangedAudioParameter*> (
                parameters[rng.nextInt (parameters.size())]);
            if (sceneHolds (param->paramID))
                continue;
            const int pick = rng.nextInt (4);
            param->setValueNotifyingHost (pick == 0 ? 0.0f : pick == 1 ? 1.0f : rng.nextFloat());
        }
    }

    juce::MidiMessage makeEvent (Kind kind)
    {
        switch (kind)
        {
            case Kind::noteOn:
            {
                const int ch = randomChannel();
                const int note = rng.nextInt (8) == 0 ? rng.nextInt (128) : 24 + rng.nextInt (84);
                held.insert ({ ch, note });
                return juce::MidiMessage::noteOn (ch, note, (juce::uint8) (1 + rng.nextInt (127)));
            }
            case Kind::noteOff:
            {
                if (held.empty() || rng.nextInt (4) == 0)
                    return juce::MidiMessage::noteOff (randomChannel(), rng.nextInt (128));

                auto it = std::next (held.begin(), rng.nextInt ((int) held.size()));
                const auto [ch, note] = *it;
                held.erase (it);
                return rng.nextBool() ? juce::MidiMessage::noteOff (ch, note)
                                      : juce::MidiMessage::noteOn (ch, note, (juce::uint8) 0);
            }
            case Kind::bend:
            {
                static constexpr int extremes[] = { 0, 16383, 8192 };
                const int value = rng.nextBool() ? extremes[rng.nextInt (3)] : rng.nextInt (16384);
                return juce::MidiMessage::pitchWheel (randomChannel(), value);
            }
            case Kind::modWheel:
                return juce::MidiMessage::controllerEvent (
                    randomChannel(), 1, rng.nextBool() ? 127 * rng.nextInt (2) : rng.nextInt (128));
            case Kind::resetControllers:
                return juce::MidiMessage::controllerEvent (randomChannel(), 121, 0);
            case Kind::sustain:
                return juce::MidiMessage::controllerEvent (randomChannel(), 64,
                                                           rng.nextBool() ? 127 : 0);
            case Kind::allNotesOff:
            default:
            {
                const int ch = randomChannel();
                for (auto it = held.begin(); it != held.end();)
                    it = it->first == ch ? held.erase (it) : std::next (it);
                return juce::MidiMessage::allNotesOff (ch);
            }
        }
    }

    bool sceneHolds (const juce::String& id) const
    {
        for (const auto& [sceneId, value] : scenes[(size_t) sceneIndex].values)
            if (sceneId == id)
                return true;
        return false;
    }

    void startNextScene()
    {
        sceneIndex = (sceneIndex + 1) % (int) scenes.size();
        sceneFrames = (juce::int64) (sceneSeconds() * rate);

        for (const auto& [id, plain] : scenes[(size_t) sceneIndex].values)
        {
            auto* param = p.getApvts().getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (plain));
        }
    }

    void render (int n)
    {
        buffer.setSize (2, n, false, false, true);
        const int guardBefore = p.getNonFiniteBlocks();
        p.processBlock (buffer, midi);
        framesRendered += n;

        for (int ch = 0; ch < 2; ++ch)
        {
            const float* d = buffer.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
            {
                if (!std::isfinite (d[i]))
                    ++nonFinite;
                peakMagnitude = std::max (peakMagnitude, std::abs (d[i]));
            }
        }

        if (p.getNonFiniteBlocks() != guardBefore && firstGuardFiring.empty())
            firstGuardFiring = "first at " + std::to_string ((int) rate) + " Hz, scene '" +
                               scenes[(size_t) sceneIndex].name + "', block of " +
                               std::to_string (n);
    }

    FmSynthAudioProcessor& p;
    const std::vector<Scene> scenes;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::Random rng { 20240601 };
    std::set<std::pair<int, int>> held;
    std::vector<Kind> kinds;
    std::vector<int> positions;
    double rate = 48000.0;
    int sceneIndex = -1;
    juce::int64 sceneFrames = 0;
    juce::int64 framesRendered = 0;
    int nonFinite = 0;
    float peakMagnitude = 0.0f;
    std::string firstGuardFiring;
};
} // namespace

TEST (Stress, RandomPlayingAndAutomation)
{
    TempDataFolder folder;
    FmSynthAudioProcessor p;
    StressRun run (p);
    const auto start = std::chrono::steady_clock::now();

    for (const auto& segment : kSegments)
    {
        run.prepare (segment.rate);
        const double seconds = segment.share * runSeconds();
        run.play (seconds / 2);
        EXPECT_EQ (run.releaseByNoteOffs(), 0)
            << segment.rate << " Hz: voices still sounding after every note-off";
        run.play (seconds / 2);
        EXPECT_EQ (run.releaseByAllNotesOff(), 0)
            << segment.rate << " Hz: voices still sounding after all-notes-off";
    }

    const double seconds =
        std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    std::printf ("[ stress   ] %lld frames in %.1f s, peak magnitude %g\n",
                 (long long) run.frames(), seconds, (double) run.peak());

    EXPECT_EQ (run.nonFiniteSamples(), 0);
    EXPECT_EQ (p.getNonFiniteBlocks(), 0) << "the non-finite guard fired: " << run.guardReport();
    EXPECT_EQ (reliability::findInconsistency (p), "");
}
