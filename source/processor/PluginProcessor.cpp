/*
 * Builds the synth's parameters and voices and renders its audio. The constructor caches a pointer
 * to each value the block needs, and processBlock reads those pointers without a null check.
 * prepareToPlay passes the sample rate to the synth, filters and effects before rendering starts.
 * A block then runs in a fixed order: host and on-screen notes are merged, wheel positions are
 * picked out, the voices render, and their sum passes through the output filter, the effects bus
 * and the master gain. A final scan replaces a block holding NaN or infinity with silence.
 */
#include "processor/PluginProcessor.h"

#include "processor/AllNotesSound.h"
#include "processor/FmVoice.h"
#include "processor/ParameterTable.h"

#include <cmath>

FmSynthAudioProcessor::FmSynthAudioProcessor()
    : juce::AudioProcessor (
          BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "FmSynth", createParameterLayout())
{
    auto raw = [this] (const char* id)
    {
        // Returns null for an ID the layout doesn't define, so each ID below must match one in the
        // parameter table. The assertion only fires in debug builds. Caching the pointers spares
        // the audio thread a lookup by string.
        auto* p = apvts.getRawParameterValue (id);
        jassert (p != nullptr);
        return p;
    };

    blockParams.brightness = raw ("macro_brightness");
    blockParams.movement = raw ("macro_movement");
    blockParams.body = raw ("macro_body");
    blockParams.space = raw ("macro_space");
    blockParams.filterType = raw ("filter_type");
    blockParams.filterCutoff = raw ("filter_cutoff");
    blockParams.filterReso = raw ("filter_reso");
    blockParams.revMix = raw ("rev_mix");
    blockParams.revSize = raw ("rev_size");
    blockParams.revDamp = raw ("rev_damp");
    blockParams.dlyTime = raw ("dly_time");
    blockParams.dlyFeedback = raw ("dly_fdbk");
    blockParams.dlyMix = raw ("dly_mix");
    blockParams.choRate = raw ("cho_rate");
    blockParams.choDepth = raw ("cho_depth");
    blockParams.choMix = raw ("cho_mix");
    blockParams.master = raw ("master");

    synth.clearVoices();

    // The synthesiser takes ownership of each voice. The voices get the same wheel atomics that
    // processBlock writes.
    for (int i = 0; i < kNumVoices; ++i)
        synth.addVoice (new FmVoice (apvts, pitchBendAmount, modWheelAmount));

    synth.clearSounds();
    // A note only starts a voice when some sound applies to it, so without this entry the synth
    // would stay silent.
    synth.addSound (new AllNotesSound());

    loadUserPresets();
    loadFavorites();
}

FmSynthAudioProcessor::~FmSynthAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout FmSynthAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;

    for (const auto& spec : params::getParameterSpecs())
    {
        const juce::ParameterID id { spec.id, 0 };

        if (spec.kind == params::ParameterSpec::Kind::choice)
        {
            // For a choice parameter the table's default is an index into its choices, hence the
            // cast.
            parameters.push_back (std::make_unique<juce::AudioParameterChoice> (
                id, spec.name, spec.choices, (int) spec.defaultValue));
        }
        else
        {
            parameters.push_back (std::make_unique<juce::AudioParameterFloat> (
                id, spec.name,
                juce::NormalisableRange<float> (spec.start, spec.end, spec.interval, spec.skew),
                spec.defaultValue));
        }
    }

    // The layout moves the parameters out of the vector, which is left holding null pointers.
    return { parameters.begin(), parameters.end() };
}

//==============================================================================
const juce::String FmSynthAudioProcessor::getName() const
{
    return "Velmora Synth";
}

bool FmSynthAudioProcessor::acceptsMidi() const
{
    return true;
}

bool FmSynthAudioProcessor::producesMidi() const
{
    return false;
}

bool FmSynthAudioProcessor::isMidiEffect() const
{
    return false;
}

double FmSynthAudioProcessor::getTailLengthSeconds() const
{
    return 3.0;
}

int FmSynthAudioProcessor::getNumPrograms()
{
    // Some hosts cope badly with a count of zero, so one fixed program is reported. Presets are
    // recalled by loadPreset, not through these program calls.
    return 1;
}

int FmSynthAudioProcessor::getCurrentProgram()
{
    return 0;
}

void FmSynthAudioProcessor::setCurrentProgram (int) {}

const juce::String FmSynthAudioProcessor::getProgramName (int)
{
    return "Default";
}

void FmSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

bool FmSynthAudioProcessor::hasEditor() const
{
    return true;
}

//==============================================================================
void FmSynthAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // Stored as given, even if zero or negative; processBlock tests it before dividing by it. The
    // filters below get 44100 in that case.
    currentSampleRate = sampleRate;
    synth.setCurrentPlaybackSampleRate (sampleRate);

    for (auto& f : outputFilters)
    {
        f.sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;

        if (f.type != Biquad::off)
            f.updateCoefficients();

        f.resetState();
    }

    fxBus.prepare (sampleRate);
    keyboardBridge.prepare();
}

void FmSynthAudioProcessor::releaseResources() {}

void FmSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    // The synthesiser adds its voices to what the buffer already holds, so old contents would be
    // heard if they stayed.
    buffer.clear();

    // The keyboard state is never touched here (it takes a lock): on-screen notes
    // arrive through the bridge, and the host's notes go back to it for the lights.
    keyboardBridge.publishHostNotes (midi);
    const juce::MidiBuffer& events = keyboardBridge.mergeOnScreenNotes (midi);

    // This pass finishes before rendering starts, so the last wheel position in the block counts
    // for all of it, whatever the event's sample offset. Channels are not told apart.
    for (const auto metadata : events)
    {
        const auto message = metadata.getMessage();

        if (message.isPitchWheel())
        {
            // The 14-bit wheel rests at 8192: 0 gives -1, 8192 gives 0 and 16383 gives just under
            // 1.
            const float bend = (float) (message.getPitchWheelValue() - 8192) * (1.0f / 8192.0f);
            pitchBendAmount.store (juce::jlimit (-1.0f, 1.0f, bend));
        }
        else if (message.isController())
        {
            if (message.getControllerNumber() == 1)
            {
                const float wheel = (float) message.getControllerValue() / 127.0f;
                modWheelAmount.store (juce::jlimit (0.0f, 1.0f, wheel));
            }
            else if (message.getControllerNumber() == 121)
            {
                // Controller 121 is the MIDI "reset all controllers" message, so both wheels
                // return to rest.
                pitchBendAmount.store (0.0f);
                modWheelAmount.store (0.0f);
            }
        }
    }

    synth.renderNextBlock (buffer, events, 0, n);

    const float brightness = blockParams.brightness->load();
    const float movement = blockParams.movement->load();
    const float body = blockParams.body->load();
    const float space = blockParams.space->load();
    const int filterType = (int) blockParams.filterType->load();
    const float filterCutoff = blockParams.filterCutoff->load();
    const float filterReso = blockParams.filterReso->load();

    // The exponent is in octaves, and 0.5 is neutral for both macros. With a 1000 Hz cutoff,
    // brightness 1 and body 0.5 give 2000 Hz; equal brightness and body cancel out.
    float cutoff = filterCutoff * std::exp2 (2.0f * (brightness - 0.5f) - 2.0f * (body - 0.5f));
    cutoff = juce::jlimit (20.0f, 20000.0f, cutoff);

    // A 10 ms one-pole advanced once per block; without a usable sample rate
    // the wheel value is taken at once.
    const float smoothing = currentSampleRate > 0.0
                                ? 1.0f - std::exp (-(float) n / (0.01f * (float) currentSampleRate))
                                : 1.0f;
    // At 48 kHz a 480-sample block gives a factor of about 0.63, so a jump from 0 to 1 reaches
    // 0.63, then 0.86. An empty block gives 0 and leaves the value alone.
    modWheelSmoothed += (modWheelAmount.load() - modWheelSmoothed) * smoothing;
    // A full wheel raises the cutoff by one octave. This can pass the limit applied above (20000
    // becomes 40000), which is why the loop below clamps again.
    cutoff *= std::exp2 (modWheelSmoothed);

    for (auto& f : outputFilters)
    {
        f.type = filterType;
        f.cutoff = juce::jlimit (20.0f, 20000.0f, cutoff);
        f.resonance = juce::jlimit (0.5f, 10.0f, filterReso);

        if (f.type != Biquad::off)
            f.updateCoefficients();
    }

    for (int ch = 0; ch < numChannels; ++ch)
        outputFilters[ch == 0 ? 0 : 1].process (buffer.getWritePointer (ch), n);

    auto clamp01 = [] (float v) { return juce::jlimit (0.0f, 1.0f, v); };

    fx::FxParams fxParams;
    // Space at 0.5 leaves the reverb and delay settings as they are. At 1 a mix of 0.2 becomes
    // 0.7; at 0 it would be -0.3 and is clamped to 0.
    fxParams.revMix = clamp01 (blockParams.revMix->load() + (space - 0.5f));
    fxParams.revSize = clamp01 (blockParams.revSize->load() + 0.6f * (space - 0.5f));
    fxParams.revDamp = blockParams.revDamp->load();
    fxParams.dlyTimeMs = blockParams.dlyTime->load();
    // The ceiling stays below 1 so that the repeats die away: 0.9 with space at 1 would be 1.1 and
    // is held at 0.95.
    fxParams.dlyFeedback =
        juce::jlimit (0.0f, 0.95f, blockParams.dlyFeedback->load() + 0.4f * (space - 0.5f));
    fxParams.dlyMix = clamp01 (blockParams.dlyMix->load() + (space - 0.5f));
    fxParams.choRateHz = blockParams.choRate->load();
    // Movement shifts chorus depth and mix by up to 0.3 either way around its neutral 0.5, so a
    // depth of 0.5 becomes 0.8 at full movement.
    fxParams.choDepth = clamp01 (blockParams.choDepth->load() + 0.6f * (movement - 0.5f));
    fxParams.choMix = clamp01 (blockParams.choMix->load() + 0.6f * (movement - 0.5f));
    fxBus.setParams (fxParams);

    // Channel 1 takes the right output; a mono buffer feeds its left samples to
    // both inputs and keeps the left result. Further channels bypass the effects.
    if (n > 0 && numChannels > 0)
        fxBus.process (buffer.getWritePointer (0),
                       numChannels > 1 ? buffer.getWritePointer (1) : nullptr, n);

    const float master = blockParams.master->load();

    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), master, n);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float* data = buffer.getReadPointer (ch);

        for (int i = 0; i < n; ++i)
        {
            if (!std::isfinite (data[i]))
            {
                // One bad sample silences every channel, including those already scanned. The
                // filters and effects are reset because a NaN kept in their feedback would spoil
                // the following blocks too.
                buffer.clear();

                for (auto& f : outputFilters)
                    f.resetState();

                fxBus.reset();
                ++nonFiniteBlocks;
                // Leaving at the first bad sample keeps the counter at one step per block.
                return;
            }
        }
    }
}
