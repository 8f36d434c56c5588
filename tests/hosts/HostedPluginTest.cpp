// The built VST3 and LV2, loaded through JUCE's hosting classes: identity and
// buses, the parameter list a host sees, a played note, and saved state moving
// from one instance to another.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace
{
using hosted::Format;

// Used both to prepare the plug-ins and to turn seconds into sample counts and crossings into
// hertz, so the two can't drift apart.
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// The parameters a host must see first, in this order, as {ID, name}.
const std::array<std::pair<const char*, const char*>, 70> kOurParameters { {
    { "algorithm", "Algorithm" },
    { "op1_wave", "Op 1 Waveform" },
    { "op1_coarse", "Op 1 Ratio Coarse" },
    { "op1_fine", "Op 1 Ratio Fine" },
    { "op1_level", "Op 1 Level" },
    { "op1_attack", "Op 1 Attack" },
    { "op1_decay", "Op 1 Decay" },
    { "op1_sustain", "Op 1 Sustain" },
    { "op1_release", "Op 1 Release" },
    { "op2_wave", "Op 2 Waveform" },
    { "op2_coarse", "Op 2 Ratio Coarse" },
    { "op2_fine", "Op 2 Ratio Fine" },
    { "op2_level", "Op 2 Level" },
    { "op2_attack", "Op 2 Attack" },
    { "op2_decay", "Op 2 Decay" },
    { "op2_sustain", "Op 2 Sustain" },
    { "op2_release", "Op 2 Release" },
    { "op3_wave", "Op 3 Waveform" },
    { "op3_coarse", "Op 3 Ratio Coarse" },
    { "op3_fine", "Op 3 Ratio Fine" },
    { "op3_level", "Op 3 Level" },
    { "op3_attack", "Op 3 Attack" },
    { "op3_decay", "Op 3 Decay" },
    { "op3_sustain", "Op 3 Sustain" },
    { "op3_release", "Op 3 Release" },
    { "op4_wave", "Op 4 Waveform" },
    { "op4_coarse", "Op 4 Ratio Coarse" },
    { "op4_fine", "Op 4 Ratio Fine" },
    { "op4_level", "Op 4 Level" },
    { "op4_attack", "Op 4 Attack" },
    { "op4_decay", "Op 4 Decay" },
    { "op4_sustain", "Op 4 Sustain" },
    { "op4_release", "Op 4 Release" },
    { "pitch_attack", "Pitch Env Attack" },
    { "pitch_decay", "Pitch Env Decay" },
    { "pitch_sustain", "Pitch Env Sustain" },
    { "pitch_release", "Pitch Env Release" },
    { "pitch_depth", "Pitch Env Depth" },
    { "lfo_wave", "LFO Waveform" },
    { "lfo_rate", "LFO Rate" },
    { "lfo_pitch", "LFO Pitch Depth" },
    { "lfo_level", "LFO Level Depth" },
    { "filter_type", "Filter Type" },
    { "filter_cutoff", "Filter Cutoff" },
    { "filter_reso", "Filter Resonance" },
    { "rev_mix", "Reverb Mix" },
    { "rev_size", "Reverb Size" },
    { "rev_damp", "Reverb Damping" },
    { "dly_time", "Delay Time" },
    { "dly_fdbk", "Delay Feedback" },
    { "dly_mix", "Delay Mix" },
    { "cho_rate", "Chorus Rate" },
    { "cho_depth", "Chorus Depth" },
    { "cho_mix", "Chorus Mix" },
    { "master", "Master Volume" },
    { "bend_range", "Pitch Bend Range" },
    { "macro_brightness", "Brightness" },
    { "macro_movement", "Movement" },
    { "macro_body", "Body" },
    { "macro_space", "Space" },
    { "op1_velocity", "Op 1 Velocity" },
    { "op2_velocity", "Op 2 Velocity" },
    { "op3_velocity", "Op 3 Velocity" },
    { "op4_velocity", "Op 4 Velocity" },
    { "lfo_amount", "LFO Amount" },
    { "pressure_vibrato", "Pressure Vibrato" },
    { "pressure_brightness", "Pressure Brightness" },
    { "voice_mode", "Voice Mode" },
    { "glide_time", "Glide Time" },
    { "glide_mode", "Glide Mode" },
} };

constexpr int kNumOurParameters = (int) kOurParameters.size();

// The ID a host sees for one of our parameters. JUCE's VST3 wrapper turns the
// string ID into a 31-bit hash (its Studio One compatible parameter IDs). Its
// LV2 wrapper publishes each parameter as the property "<plugin URI>:<ID>",
// which JUCE's LV2 host names "des:<property URI>".
juce::String hostVisibleId (Format format, const juce::String& id)
{
    // The hash is a signed int, so it is made unsigned before the top bit is cleared, and the
    // result is written in decimal: a hash of -1 would become 2147483647.
    if (format == Format::vst3)
        return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);

    return "des:" + juce::String (hosted::kLv2Uri) + ":" + id;
}

// Reads the ID the hosted parameter itself reports, to be compared with the one the other overload
// predicts. A parameter of another type gives an empty string, which can't match because predicted
// IDs are never empty.
juce::String hostVisibleId (juce::AudioProcessorParameter& param)
{
    if (auto* hostedParam = dynamic_cast<juce::HostedAudioProcessorParameter*> (&param))
        return hostedParam->getParameterID();

    return {};
}

// Our parameter with the given ID as the hosted instance shows it, or nullptr.
juce::AudioProcessorParameter* findOurs (Format format, juce::AudioPluginInstance& plugin,
                                         const char* id)
{
    const auto wanted = hostVisibleId (format, id);

    // Searches by ID and not by index, since the position of a parameter differs between the two
    // formats.
    for (auto* param : plugin.getParameters())
        if (hostVisibleId (*param) == wanted)
            return param;

    return nullptr;
}

// Both positions are indices into audio: the note is held from noteOnSample up to noteOffSample,
// and the release runs from there to the end of the buffer.
struct Render
{
    juce::AudioBuffer<float> audio;
    int noteOnSample = 0;
    int noteOffSample = 0;
};

// Plays `note` at velocity 100 for `holdSeconds` after `leadSeconds` of
// silence, then renders `releaseSeconds` more, in host-sized blocks.
Render play (juce::AudioPluginInstance& plugin, int note, double leadSeconds, double holdSeconds,
             double releaseSeconds)
{
    Render r;
    // Lead, hold and release of 0.5, 0.5 and 0.1 s give a note-on at 24000, a note-off at 48000
    // and 52800 samples in all.
    r.noteOnSample = (int) std::lround (leadSeconds * kSampleRate);
    r.noteOffSample = r.noteOnSample + (int) std::lround (holdSeconds * kSampleRate);
    const int total = r.noteOffSample + (int) std::lround (releaseSeconds * kSampleRate);
    // processBlock reads its input from and writes its output to the same buffer, so that buffer
    // needs the larger of the two channel counts.
    const int channels =
        juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());

    r.audio.setSize (channels, total);
    r.audio.clear();

    juce::AudioBuffer<float> block (channels, kBlockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += kBlockSize)
    {
        const int n = juce::jmin (kBlockSize, total - start);
        // The last block may be shorter: 52800 samples make 103 full blocks and one of 64. The
        // final argument lets the buffer shrink without allocating again.
        block.setSize (channels, n, false, false, true);
        // block still holds the previous output and midi the previous events. Without clearing
        // both, old audio would be fed back as input and a note could be sent twice.
        block.clear();
        midi.clear();

        // Event times are relative to the block. A note-on at 24000 falls in the block starting at
        // 23552 and is sent with offset 448. The half-open test puts each event in exactly one
        // block, even on a boundary.
        if (r.noteOnSample >= start && r.noteOnSample < start + n)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100),
                           r.noteOnSample - start);
        if (r.noteOffSample >= start && r.noteOffSample < start + n)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), r.noteOffSample - start);

        plugin.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            r.audio.copyFrom (c, start, block, c, 0, n);
    }

    return r;
}

// Frequency from rising zero crossings in [begin, end), each placed between its
// two samples by linear interpolation; 0 when there are fewer than three.
double measureFrequency (const float* x, int begin, int end)
{
    double first = 0.0, last = 0.0;
    int crossings = 0;

    for (int i = begin; i + 1 < end; ++i)
    {
        if (x[i] <= 0.0f && x[i + 1] > 0.0f)
        {
            // The fraction is the distance from x[i] up to zero divided by the whole step, so -0.1
            // followed by 0.3 puts the crossing at i + 0.25.
            const double t = i + (double) -x[i] / (double) (x[i + 1] - x[i]);
            first = crossings == 0 ? t : first;
            last = t;
            ++crossings;
        }
    }

    // Crossings at 10, 110 and 210 span two periods in 200 samples, which is 48000 * 2 / 200 = 480
    // Hz.
    return crossings < 3 ? 0.0 : kSampleRate * (crossings - 1) / (last - first);
}

// Covers every channel. The pitch test asserts that this is 0 before it looks at levels, because
// comparisons involving NaN say nothing useful about the sound.
int countNonFinite (const juce::AudioBuffer<float>& b)
{
    int count = 0;

    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            count += std::isfinite (b.getSample (c, i)) ? 0 : 1;

    return count;
}

// Runs each TEST_P below once per format listed at the end of the file, with GetParam() naming the
// current one. Tests that concern a single format use plain TEST and call hosted::instantiate
// themselves.
class HostedVelmora : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        juce::String error;
        const auto& descriptions = hosted::describe (GetParam(), error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can read
        // description without checking it.
        ASSERT_FALSE (descriptions.isEmpty()) << error;
        description = *descriptions.getFirst();
    }

    // A fresh instance, prepared for 48 kHz and 512-sample blocks.
    std::unique_ptr<juce::AudioPluginInstance> makeInstance()
    {
        juce::String error;
        auto instance = hosted::instantiate (GetParam(), kSampleRate, kBlockSize, error);

        if (instance != nullptr)
        {
            // Sets the rate and block size the instance reports, then prepares it with the same
            // values. play and runOneBlock never send more than kBlockSize samples, which keeps to
            // what was announced here.
            instance->setRateAndBufferSizeDetails (kSampleRate, kBlockSize);
            instance->prepareToPlay (kSampleRate, kBlockSize);
        }
        else
        {
            // An ASSERT macro returns without a value and so can't be used in a function returning
            // a pointer. This records the failure and hands back null, which is why each test
            // asserts on the pointer before using it.
            ADD_FAILURE() << "cannot instantiate the " << hosted::toString (GetParam()) << ": "
                          << error;
        }

        return instance;
    }

    // Fills in the current format. The leading :: is needed because this member hides the free
    // function of the same name and would otherwise be the only candidate.
    juce::AudioProcessorParameter* findOurs (juce::AudioPluginInstance& plugin, const char* id)
    {
        return ::findOurs (GetParam(), plugin, id);
    }

    // Runs one silent block so that parameter changes and state reach the
    // plug-in's audio side, as they do in a running host.
    static void runOneBlock (juce::AudioPluginInstance& plugin)
    {
        // Sized like the buffer in play, for the larger of the input and output channel counts.
        juce::AudioBuffer<float> block (
            juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()),
            kBlockSize);
        block.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (block, midi);
    }

    // A copy of the first description, refreshed by SetUp for every test.
    juce::PluginDescription description;
};

//==============================================================================
// Identity and buses

TEST_P (HostedVelmora, DescribesAnInstrumentFromOurCompany)
{
    // These are non-fatal, so one run shows each field that differs.
    EXPECT_EQ (description.name, "Velmora Synth");
    EXPECT_EQ (description.manufacturerName, "Zorvek");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);

    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (description.category, "Instrument|Synth");
        EXPECT_EQ (description.version, "1.0.0");
    }
    else
    {
        // An LV2 plug-in is known by its URI and its class; JUCE's LV2 host
        // reads no version.
        EXPECT_EQ (description.fileOrIdentifier, hosted::kLv2Uri);
        EXPECT_EQ (description.category, "Instrument Plugin");
    }
}

TEST_P (HostedVelmora, TakesMidiInAndGivesOneStereoOutputWithoutAudioInput)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_FALSE (plugin->isMidiEffect());

    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    // Fatal, because the next line asks for the layout of output bus 0.
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());

    // Accepts a plug-in without input buses as well as one that lists them with no channels.
    for (int i = 0; i < plugin->getBusCount (true); ++i)
        EXPECT_EQ (plugin->getChannelCountOfBus (true, i), 0) << "input bus " << i;
}

//==============================================================================
// Parameters

TEST_P (HostedVelmora, ExposesEachOfOurParametersUnderItsIdAndName)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    for (const auto& [id, name] : kOurParameters)
    {
        auto* param = findOurs (*plugin, id);
        // Fatal so that the name check never dereferences null. The message shows the ID that was
        // searched for, which for VST3 is a hash and can't be recognised from the parameter's own
        // ID.
        ASSERT_NE (param, nullptr) << "no parameter with the ID of " << id << " ("
                                   << hostVisibleId (GetParam(), id) << ")";
        EXPECT_EQ (param->getName (100), juce::String (name)) << id;
    }
}

TEST_P (HostedVelmora, StartsWithEveryParameterAtItsDefault)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    for (const auto& [id, name] : kOurParameters)
    {
        auto* param = findOurs (*plugin, id);
        ASSERT_NE (param, nullptr) << id;
        // Compares the normalised values, leaving a little room for the float conversions between
        // the plug-in and the host.
        EXPECT_NEAR (param->getValue(), param->getDefaultValue(), 1.0e-5) << id;
    }
}

TEST_P (HostedVelmora, ShowsEachChoiceByItsName)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    const std::array<std::pair<const char*, std::vector<const char*>>, 3> choices { {
        { "filter_type", { "Off", "Lowpass", "Highpass" } },
        { "op1_wave", { "Sine", "Triangle", "Square", "Saw" } },
        { "algorithm",
          { "1: All carriers", "2: 4 > 3 > 2 > 1", "3: 4 > 3, 2 > 1", "4: 4 > 3 > 1, 2",
            "5: 4 > 2 > 1, 3", "6: 4 > 3, 3 > 1, 2 > 1", "7: 4, 3, 2 > 1", "8: 4 > 3 > 2, 1",
            "9: 4, 3 > 2 > 1", "10: 3 > 1, 4 > 2" } },
    } };

    for (const auto& [id, labels] : choices)
    {
        auto* param = findOurs (*plugin, id);
        ASSERT_NE (param, nullptr) << id;
        // The step count must match before the texts mean anything, since the positions tested
        // below assume exactly this many choices.
        EXPECT_EQ (param->getNumSteps(), (int) labels.size()) << id;

        for (size_t i = 0; i < labels.size(); ++i)
        {
            // Choice i of n sits at i / (n - 1) in the normalised range: with three filter types
            // Lowpass is at 0.5, and with ten algorithms the fourth is at 3/9.
            const float normalised = (float) i / (float) (labels.size() - 1);
            EXPECT_EQ (param->getText (normalised, 100), juce::String (labels[i]))
                << id << " choice " << i;
        }
    }
}

// What a host shows beside a value: the VST3 carries our texts and labels
// (LV2 has no way to ask a plug-in for a text, and a host writes the number in
// the declared unit), and both formats put each parameter in its group.
TEST_P (HostedVelmora, ShowsValuesInTheirUnitsAndParametersInTheirGroups)
{
    struct Case
    {
        const char* id;
        const char* textAtDefault;
        const char* label;
        const char* group;
    };

    const Case cases[] = {
        { "algorithm", "1: All carriers", "", "Algorithm" },
        { "op1_attack", "10 ms", "s", "Operator 1" },
        { "op2_fine", "0.0 cents", "cents", "Operator 2" },
        { "op4_level", "60%", "%", "Operator 4" },
        { "pitch_release", "300 ms", "s", "Pitch Envelope" },
        { "lfo_rate", "5.00 Hz", "Hz", "LFO" },
        { "filter_cutoff", "18.0 kHz", "Hz", "Filter" },
        { "rev_size", "50%", "%", "Reverb" },
        { "dly_time", "250 ms", "ms", "Delay" },
        { "cho_rate", "0.80 Hz", "Hz", "Chorus" },
        { "master", "-1.94 dB", "dB", "Master" },
        { "bend_range", "2.0 st", "st", "Master" },
        { "macro_body", "50%", "%", "Macros" },
    };

    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);
    const auto groups = plugin->getParameterTree().getSubgroups (true);

    for (const auto& c : cases)
    {
        auto* param = findOurs (*plugin, c.id);
        ASSERT_NE (param, nullptr) << c.id;

        if (GetParam() == Format::vst3)
        {
            EXPECT_EQ (param->getText (param->getDefaultValue(), 1024), c.textAtDefault) << c.id;
            EXPECT_EQ (param->getLabel(), c.label) << c.id;
        }

        juce::String group;
        for (const auto* g : groups)
            if (g->getParameters (false).contains (param))
                group = g->getName();

        EXPECT_EQ (group, c.group) << c.id;
    }
}

TEST (Vst3Hosting, ExposesOurParametersFirstInOrder)
{
    juce::String error;
    auto plugin = hosted::instantiate (Format::vst3, kSampleRate, kBlockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& params = plugin->getParameters();
    // More parameters are allowed, fewer are not; being fatal, this also keeps the indexing below
    // within the list.
    ASSERT_GE (params.size(), kNumOurParameters);

    for (int i = 0; i < kNumOurParameters; ++i)
    {
        const auto& [id, name] = kOurParameters[(size_t) i];
        // Compares position by position, so a parameter inserted, removed or moved shows up at the
        // first index it disturbs.
        EXPECT_EQ (hostVisibleId (*params[i]), hostVisibleId (Format::vst3, id))
            << "parameter " << i << " should be " << id;
        EXPECT_EQ (params[i]->getName (100), juce::String (name)) << "parameter " << i;
    }

    // What the wrapper adds after ours (its MIDI controller parameters, which
    // carry pitch bend and controllers to the plug-in) must not repeat ours.
    std::set<juce::String> ours;
    // The hashed IDs are collected, not the strings, because a clash could only happen between the
    // numbers the host sees.
    for (const auto& [id, name] : kOurParameters)
        ours.insert (hostVisibleId (Format::vst3, id));

    for (int i = kNumOurParameters; i < params.size(); ++i)
        EXPECT_EQ (ours.count (hostVisibleId (*params[i])), 0u)
            << "parameter " << i << " (" << params[i]->getName (100) << ") repeats an ID of ours";
}

// LV2 has no parameter order: a plug-in lists its parameters as a set of
// properties, and JUCE's LV2 host sorts them by URI after the control ports.
// What a host sees is exactly our parameters plus the "enabled" port, which
// hosts use as bypass; the order is checked in the bundle's Turtle below.
TEST (Lv2Hosting, ExposesExactlyOurParametersAndTheEnabledPort)
{
    juce::String error;
    auto plugin = hosted::instantiate (Format::lv2, kSampleRate, kBlockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    std::set<juce::String> expected { "sym:enabled" };
    for (const auto& [id, name] : kOurParameters)
        expected.insert (hostVisibleId (Format::lv2, id));

    // A set would silently swallow a repeated ID, so the result of each insert is checked as well.
    std::set<juce::String> exposed;
    for (auto* param : plugin->getParameters())
        EXPECT_TRUE (exposed.insert (hostVisibleId (*param)).second)
            << "two parameters share the ID " << hostVisibleId (*param);

    // Equality of the sets catches both a missing parameter and an unexpected extra one.
    EXPECT_EQ (exposed, expected);
}

TEST (Lv2Hosting, TurtleDeclaresOurParametersInOrder)
{
    const auto ttl = hosted::bundlePaths().lv2Bundle.getChildFile ("dsp.ttl");
    ASSERT_TRUE (ttl.existsAsFile()) << ttl.getFullPathName();

    // Each parameter is a block "plug:<ID>" followed by "a lv2:Parameter ;".
    juce::StringArray lines;
    ttl.readLines (lines);
    juce::StringArray declared;

    // Stops one line early because it looks at the next. A line "plug:op1_wave" followed by the
    // type line adds "op1_wave"; subjects of another type are passed over.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith ("plug:") && lines[i + 1].trim() == "a lv2:Parameter ;")
            declared.add (lines[i].fromFirstOccurrenceOf ("plug:", false, false).trim());

    juce::StringArray ours;
    for (const auto& [id, name] : kOurParameters)
        ours.add (id);

    // Joining the lists compares content, order and count at once, and a failure prints both in
    // full.
    EXPECT_EQ (declared.joinIntoString (" "), ours.joinIntoString (" "));
}

//==============================================================================
// Sound

TEST_P (HostedVelmora, IsSilentUntilANoteArrives)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    // The half second of lead puts the note-on at sample 24000, leaving that many samples in which
    // nothing may sound.
    const auto r = play (*plugin, 69, 0.5, 0.5, 0.1);

    for (int c = 0; c < r.audio.getNumChannels(); ++c)
    {
        EXPECT_LT (r.audio.getMagnitude (c, 0, r.noteOnSample), 1.0e-6f) << "channel " << c;
        // Shows that the silence before the note was not that of an instance producing nothing at
        // all.
        EXPECT_GT (r.audio.getRMSLevel (c, r.noteOnSample, r.noteOffSample - r.noteOnSample), 0.05f)
            << "channel " << c;
    }
}

TEST_P (HostedVelmora, PlaysEachNoteAtItsPitchWithFiniteAudibleOutput)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    // The default patch: four sine carriers at ratio 1, so the note's own frequency.
    const std::array<std::pair<int, double>, 3> notes {
        { { 69, 440.0 }, { 57, 220.0 }, { 76, 659.2551 } }
    };

    // One instance plays all three notes in turn, so state left by one note is carried into the
    // next. The 2.5 s rendered after each note-off give it time to fade first.
    for (const auto& [note, hz] : notes)
    {
        const auto r = play (*plugin, note, 0.0, 1.0, 2.5);

        // Fatal, as the level and pitch figures below would mean little with NaN or infinity in
        // the buffer.
        ASSERT_EQ (countNonFinite (r.audio), 0) << "note " << note;
        EXPECT_LT (r.audio.getMagnitude (0, r.audio.getNumSamples()), 4.0f) << "note " << note;

        // Measure past the attack, up to the note-off.
        const int begin = r.noteOnSample + (int) (0.2 * kSampleRate);
        const int end = r.noteOffSample;

        for (int c = 0; c < r.audio.getNumChannels(); ++c)
        {
            EXPECT_GT (r.audio.getRMSLevel (c, begin, end - begin), 0.05f)
                << "note " << note << " channel " << c;
            // One percent is 4.4 Hz at 440 Hz, well inside the roughly 6 % between neighbouring
            // semitones, so a note one key off fails.
            EXPECT_NEAR (measureFrequency (r.audio.getReadPointer (c), begin, end), hz, hz * 0.01)
                << "note " << note << " channel " << c;
        }
    }
}

TEST_P (HostedVelmora, ReleaseFadesToSilenceAfterNoteOff)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    const auto r = play (*plugin, 69, 0.0, 1.0, 3.0);
    // The render is 192000 samples long, so the 24000-sample tail begins at 168000, which is 2.5 s
    // after the note-off at 48000.
    const int tail = (int) (0.5 * kSampleRate);
    const int tailStart = r.audio.getNumSamples() - tail;

    for (int c = 0; c < r.audio.getNumChannels(); ++c)
    {
        // Still sounding just after note-off (a release, not a cut) ...
        EXPECT_GT (r.audio.getRMSLevel (c, r.noteOffSample, (int) (0.02 * kSampleRate)), 0.01f)
            << "channel " << c;
        // ... and silent by the end.
        EXPECT_LT (r.audio.getMagnitude (c, tailStart, tail), 1.0e-4f) << "channel " << c;
    }
}

//==============================================================================
// Programs

// VST3 hosts list a plug-in's programs as its presets: the VST3 offers the
// factory bank, by the preset menu's names. A host that sets the saved program
// again after restoring a session leaves the restored sound, edits and all.
// The LV2 lists the bank as the LV2 presets of its bundle, each once.
TEST_P (HostedVelmora, ListsTheFactoryPresetsOnceAsItsPrograms)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), 128);

    const juce::String dash = " " + juce::String::charToString (0x2014) + " ";
    std::set<juce::String> names;
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        EXPECT_TRUE (names.insert (plugin->getProgramName (i)).second)
            << plugin->getProgramName (i);
    EXPECT_EQ (names.count ("Bass" + dash + "Dub Sub"), 1u);

    if (GetParam() == Format::lv2)
        return; // JUCE's LV2 host lists LV2 presets by their URIs, not in bank order

    EXPECT_EQ (plugin->getProgramName (0), "Bass" + dash + "Sub Boom");
    EXPECT_EQ (plugin->getProgramName (5), "Bass" + dash + "Dub Sub");

    // What the plug-in holds (our parameters' values and its program), read
    // from its state in a fresh instance: JUCE's VST3 host hands program and
    // parameter changes to the plug-in's controller on a timer (asking for the
    // state sends them at once), and it keeps showing the values it last set
    // itself after a program change.
    auto held = [this] (juce::AudioPluginInstance& p)
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        auto copy = makeInstance();
        copy->setStateInformation (state.getData(), (int) state.getSize());
        runOneBlock (*copy);

        std::vector<float> values;
        for (const auto& [id, name] : kOurParameters)
            values.push_back (findOurs (*copy, id)->getValue());

        return std::make_pair (values, copy->getCurrentProgram());
    };
    const auto level = (size_t) (std::find_if (kOurParameters.begin(), kOurParameters.end(),
                                               [] (const auto& p)
                                               { return juce::String (p.first) == "op1_level"; }) -
                                 kOurParameters.begin());

    const auto [defaults, noProgram] = held (*plugin);
    EXPECT_EQ (noProgram, 0);

    plugin->setCurrentProgram (5);
    const auto [preset, presetProgram] = held (*plugin);
    EXPECT_EQ (presetProgram, 5);
    EXPECT_NE (preset, defaults) << "the program recalls its preset";

    // An edit after the preset, saved the way a host saves a session.
    const float edited = preset[level] > 0.5f ? 0.25f : 0.75f;
    findOurs (*plugin, "op1_level")->setValueNotifyingHost (edited);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    // Reloaded: the program the host saved set again after the state, or
    // just before it (as Ardour does); either way the state wins. (A program
    // change still waiting is carried out when the state is asked for.)
    std::unique_ptr<juce::AudioPluginInstance> reloaded;
    for (const bool programFirst : { false, true })
    {
        SCOPED_TRACE (programFirst ? "program, then state" : "state, then program");
        reloaded = makeInstance();
        ASSERT_NE (reloaded, nullptr);
        if (programFirst)
            reloaded->setCurrentProgram (5);
        reloaded->setStateInformation (state.getData(), (int) state.getSize());
        runOneBlock (*reloaded);
        if (!programFirst)
            reloaded->setCurrentProgram (5);
        auto [kept, keptProgram] = held (*reloaded);
        EXPECT_EQ (keptProgram, 5);
        EXPECT_NEAR (kept[level], edited, 1.0e-5f) << "the edit stays";
        kept[level] = preset[level];
        EXPECT_EQ (kept, preset) << "and so does the rest of the preset";
    }

    // Another program recalls its preset over the edit, as it does without one.
    reloaded->setCurrentProgram (0);
    plugin->setCurrentProgram (0);
    const auto [other, otherProgram] = held (*reloaded);
    EXPECT_EQ (otherProgram, 0);
    EXPECT_EQ (other, held (*plugin).first);
    EXPECT_NE (other, preset);
}

//==============================================================================
// Both formats in one process

// A host may hold the VST3 and the LV2 at once (Ardour does): the two modules
// share nothing, so the instances play side by side, each exactly as it plays
// alone, and unload in either order. Under AddressSanitizer (the asan preset
// builds this test) any memory fault between the two shows as a report.
TEST (BothFormats, PlayTogetherInOneProcessAndUnloadInEitherOrder)
{
    auto makeBoth = []
    {
        std::array<std::unique_ptr<juce::AudioPluginInstance>, 2> both;

        for (const auto format : { Format::vst3, Format::lv2 })
        {
            juce::String error;
            auto& p = both[format == Format::vst3 ? 0 : 1];
            p = hosted::instantiate (format, kSampleRate, kBlockSize, error);
            EXPECT_NE (p, nullptr) << hosted::toString (format) << ": " << error;

            if (p != nullptr)
            {
                p->setRateAndBufferSizeDetails (kSampleRate, kBlockSize);
                p->prepareToPlay (kSampleRate, kBlockSize);
            }
        }

        return both;
    };

    // Alone first: what each format plays of one note.
    std::array<juce::AudioBuffer<float>, 2> alone;
    for (int i = 0; i < 2; ++i)
    {
        juce::String error;
        auto p = hosted::instantiate (i == 0 ? Format::vst3 : Format::lv2, kSampleRate, kBlockSize,
                                      error);
        ASSERT_NE (p, nullptr) << error;
        p->setRateAndBufferSizeDetails (kSampleRate, kBlockSize);
        p->prepareToPlay (kSampleRate, kBlockSize);
        alone[(size_t) i] = play (*p, 64, 0.1, 0.5, 0.5).audio;
    }

    for (const bool vst3GoesFirst : { true, false })
    {
        SCOPED_TRACE (vst3GoesFirst ? "VST3 unloaded first" : "LV2 unloaded first");
        auto both = makeBoth();
        ASSERT_TRUE (both[0] != nullptr && both[1] != nullptr);

        // Block by block, turn about, with one state moving between them.
        juce::MemoryBlock state;
        both[0]->getStateInformation (state);
        both[1]->setStateInformation (state.getData(), (int) state.getSize());

        std::array<Render, 2> together;
        for (int i = 0; i < 2; ++i)
            together[(size_t) i] = play (*both[(size_t) i], 64, 0.1, 0.5, 0.5);

        for (int i = 0; i < 2; ++i)
        {
            const auto& a = alone[(size_t) i];
            const auto& t = together[(size_t) i].audio;
            ASSERT_EQ (t.getNumSamples(), a.getNumSamples());
            ASSERT_EQ (countNonFinite (t), 0);
            EXPECT_GT (t.getRMSLevel (0, 0, t.getNumSamples()), 0.01f);

            for (int c = 0; c < t.getNumChannels(); ++c)
                for (int s = 0; s < t.getNumSamples(); ++s)
                    if (t.getSample (c, s) != a.getSample (c, s))
                    {
                        ADD_FAILURE() << (i == 0 ? "VST3" : "LV2") << " beside the other plays "
                                      << t.getSample (c, s) << " at sample " << s << " of channel "
                                      << c << ", alone " << a.getSample (c, s);
                        c = t.getNumChannels();
                        break;
                    }
        }

        if (vst3GoesFirst)
            both[0].reset();
        else
            both[1].reset();

        // The one left still plays.
        auto& left = vst3GoesFirst ? both[1] : both[0];
        const auto r = play (*left, 60, 0.0, 0.3, 0.1);
        EXPECT_EQ (countNonFinite (r.audio), 0);
        EXPECT_GT (r.audio.getRMSLevel (0, r.noteOnSample, r.noteOffSample - r.noteOnSample),
                   0.01f);
    }
}

//==============================================================================
// State

TEST_P (HostedVelmora, StateMovesChangedParametersToAFreshInstance)
{
    // Both instances exist before anything is changed, so b starts from its own defaults and can
    // get the new values only through the state.
    auto a = makeInstance();
    auto b = makeInstance();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    // Values that every parameter's step can hold exactly, far from the defaults.
    const std::array<std::pair<const char*, float>, 3> changes {
        { { "op1_level", 0.25f }, { "algorithm", 3.0f / 9.0f }, { "filter_type", 0.5f } }
    };

    for (const auto& [id, value] : changes)
    {
        auto* inA = findOurs (*a, id);
        auto* inB = findOurs (*b, id);
        ASSERT_NE (inA, nullptr) << id;
        ASSERT_NE (inB, nullptr) << id;
        // If b already held the value, the comparison at the end would pass even with no state
        // transferred.
        ASSERT_GT (std::abs (inB->getValue() - value), 0.05f)
            << id << " already has the value the test gives it";

        // Wraps the change in a gesture, the way a host reports a user moving a control.
        inA->beginChangeGesture();
        inA->setValueNotifyingHost (value);
        inA->endChangeGesture();
    }

    // Needed before saving: the change made through the host has to reach the plug-in first, or
    // the state could still hold the old values.
    runOneBlock (*a);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    b->setStateInformation (state.getData(), (int) state.getSize());
    // Lets the restored state take effect before b's parameters are read.
    runOneBlock (*b);

    for (const auto& [id, value] : changes)
    {
        // Checking a as well tells a change that never took hold from one lost on the way to b.
        EXPECT_NEAR (findOurs (*a, id)->getValue(), value, 1.0e-4f) << id << " in A";
        EXPECT_NEAR (findOurs (*b, id)->getValue(), value, 1.0e-4f) << id << " in B";
        // Compares the displayed text too, so a choice such as the algorithm must also read the
        // same in both instances.
        EXPECT_EQ (findOurs (*b, id)->getCurrentValueAsText(),
                   findOurs (*a, id)->getCurrentValueAsText())
            << id;
    }

    // Everything else arrives unchanged too.
    for (const auto& [id, name] : kOurParameters)
        EXPECT_NEAR (findOurs (*b, id)->getValue(), findOurs (*a, id)->getValue(), 1.0e-4f) << id;
}

// The lambda turns each format into the suffix of its test names, VST3 or LV2, in place of a bare
// index.
INSTANTIATE_TEST_SUITE_P (Formats, HostedVelmora, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info)
                          { return std::string (hosted::toString (info.param)); });
} // namespace
