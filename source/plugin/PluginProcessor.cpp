#include "plugin/PluginProcessor.h"

#include "engine/ParameterTable.h"
#include "macros/Macros.h"

#include "plugin/ParameterValueText.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetLabel.h"
#include "synth/AllNotesSound.h"
#include "synth/FmVoice.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The output filter's settings stay within their parameters' ranges.
constexpr const auto& kCutoffRow = params::parameterRow ("filter_cutoff");
constexpr const auto& kResonanceRow = params::parameterRow ("filter_reso");
} // namespace

FmSynthAudioProcessor::FmSynthAudioProcessor()
    : FmSynthAudioProcessor (WithoutDataFolder {})
{
    loadUserPresets();
    loadFavorites();
}

FmSynthAudioProcessor::FmSynthAudioProcessor (WithoutDataFolder)
    : juce::AudioProcessor (
          BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "FmSynth", createParameterLayout())
{
    auto raw = [this] (const char* id) { return parameterPointers.get (id); };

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
    synth.setTuningTable (&tuning.getTable());
    synth.setParameters (&parameterPointers);

    for (int i = 0; i < kNumVoices; ++i)
        synth.addVoice (createVoice());

    synth.clearSounds();
    synth.addSound (new AllNotesSound());

    rateGroups = std::make_unique<VoiceRateGroups>();

    connectEditHistory();
}

FmSynthAudioProcessor::~FmSynthAudioProcessor() = default;

FmVoice* FmSynthAudioProcessor::createVoice()
{
    return new FmVoice (parameterPointers, pitchBendAmount, modWheelAmount, tuning.getTable());
}

namespace
{
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const params::ParameterRow& row)
{
    const juce::ParameterID id { row.id, 0 };

    if (row.type == params::ValueType::choice)
    {
        juce::StringArray choices;

        for (int i = 0; i < row.numChoices; ++i)
            choices.add (row.choices[i]);

        const auto attributes = juce::AudioParameterChoiceAttributes().withValueFromStringFunction (
            [&row] (const juce::String& text) { return (int) params::textToValue (row, text); });

        return std::make_unique<juce::AudioParameterChoice> (id, row.name, choices,
                                                             (int) row.defaultValue, attributes);
    }

    const auto attributes =
        juce::AudioParameterFloatAttributes()
            .withLabel (params::unitLabel (row.unit))
            .withStringFromValueFunction (
                [&row] (float value, int maximumLength)
                { return params::valueToText (row, value, maximumLength); })
            .withValueFromStringFunction ([&row] (const juce::String& text)
                                          { return params::textToValue (row, text); });

    return std::make_unique<juce::AudioParameterFloat> (
        id, row.name, juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew),
        row.defaultValue, attributes);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout FmSynthAudioProcessor::createParameterLayout()
{
    // One group per table group, in table order; the table keeps each group's
    // rows together, so the host still sees the parameters in table order.
    std::vector<std::unique_ptr<juce::AudioProcessorParameterGroup>> groups;

    for (const auto& info : params::kGroups)
        groups.push_back (
            std::make_unique<juce::AudioProcessorParameterGroup> (info.id, info.name, " | "));

    for (const auto& row : params::kParameterTable)
        groups[(size_t) row.group]->addChild (makeParameter (row));

    return { groups.begin(), groups.end() };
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

// VST3 hosts (Ardour, Carla) list a plug-in's programs as its presets, so the
// VST3 offers the factory bank as 128 programs. The LV2 bundle carries the bank
// as LV2 presets of its own, and the standalone has the preset bar: there the
// processor keeps one program.
bool FmSynthAudioProcessor::offersFactoryPrograms() const
{
    return wrapperType == wrapperType_VST3;
}

int FmSynthAudioProcessor::getNumPrograms()
{
    return offersFactoryPrograms() ? presets::kNumFactoryPresets : 1;
}

// The current factory preset (or the one a program change is about to
// recall); 0 while the sound comes from no factory preset, so that a host
// setting program 0 then changes nothing either.
int FmSynthAudioProcessor::getCurrentProgram()
{
    const int waiting = programChange.pending();
    const int index = waiting >= 0 ? waiting : presetLibrary.getCurrentPresetIndex();
    return offersFactoryPrograms() && juce::isPositiveAndBelow (index, presets::kNumFactoryPresets)
               ? index
               : 0;
}

// JUCE's VST3 wrapper calls this only for a program other than the current
// one. The preset is recalled a moment later, not at once: Ardour 7 sets the
// saved program just before it restores the session's state, and a preset
// recalled then would report its values to Ardour, which hands them back to
// the plug-in after the restore, over the edits the state holds. The restore
// cancels the waiting program instead; a host setting the program after the
// restore names the program the state came from, which is current, so a
// restored sound with edits is never recalled over either way.
void FmSynthAudioProcessor::setCurrentProgram (int index)
{
    if (offersFactoryPrograms() && juce::isPositiveAndBelow (index, presets::kNumFactoryPresets) &&
        index != getCurrentProgram())
        programChange.request (index);
}

// "<Category> — <Name>" (an em dash), as the preset menu and the LV2 presets name it.
const juce::String FmSynthAudioProcessor::getProgramName (int index)
{
    if (!offersFactoryPrograms() || !juce::isPositiveAndBelow (index, presets::kNumFactoryPresets))
        return "Default";

    return presets::factoryPresetLabel (presets::kFactoryPresets[(size_t) index]);
}

void FmSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

bool FmSynthAudioProcessor::hasEditor() const
{
    return true;
}

//==============================================================================
void FmSynthAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    currentSampleRate = sampleRate;
    prepareQuality (sampleRate, samplesPerBlock);

    for (auto& f : outputFilters)
    {
        f.sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;

        if (f.type != Biquad::off)
            f.updateCoefficients();

        f.resetState();
    }

    fxBus.prepare (sampleRate);
    limiter.prepare (sampleRate);
    masterSmoothed = -1.0f;

    // The LV2 client prepares the processor once, right after instantiating it.
    announceParametersToHost();
    keyboardBridge.prepare();
}

void FmSynthAudioProcessor::releaseResources() {}

bool FmSynthAudioProcessor::isSilentBlock (const juce::AudioBuffer<float>& buffer) const
{
    for (const auto& f : outputFilters)
        if (!f.passesSilenceUnchanged())
            return false;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);
        std::uint32_t any = 0;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, data + i, sizeof bits);
            any |= bits;
        }

        if (any != 0)
            return false;
    }

    return true;
}

void FmSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // The voices read the tuning table only within this scope (see ProcessorTuning).
    const ProcessorTuning::AudioBlock tuningBlock (tuning);

    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    buffer.clear();

    // The keyboard state is never touched here (it takes a lock): on-screen notes
    // arrive through the bridge, and the host's notes go back to it for the lights.
    keyboardBridge.publishHostNotes (midi);
    const juce::MidiBuffer& events = keyboardBridge.mergeOnScreenNotes (midi);
    midiLearn.scan (midi);

    for (const auto metadata : events)
    {
        const auto message = metadata.getMessage();

        if (message.isPitchWheel())
        {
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
                pitchBendAmount.store (0.0f);
                modWheelAmount.store (0.0f);
            }
        }
    }

    // A host may run blocks before prepareToPlay; nothing has a sample rate yet, so the
    // (cleared) block stays silent until the processor is prepared.
    if (!fxBus.isPrepared())
        return;

    renderVoices (buffer, events);

    const macros::MacroValues macroValues { blockParams.brightness->load(),
                                            blockParams.movement->load(), blockParams.body->load(),
                                            blockParams.space->load() };
    const int filterType = (int) blockParams.filterType->load();
    const float filterReso = blockParams.filterReso->load();

    float cutoff = macros::applyFilterMacros (blockParams.filterCutoff->load(), macroValues);

    // A 10 ms one-pole advanced once per block; without a usable sample rate
    // the wheel value is taken at once.
    const float smoothing = currentSampleRate > 0.0
                                ? 1.0f - std::exp (-(float) n / (0.01f * (float) currentSampleRate))
                                : 1.0f;
    modWheelSmoothed += (modWheelAmount.load() - modWheelSmoothed) * smoothing;
    cutoff *= std::exp2 (modWheelSmoothed);

    for (auto& f : outputFilters)
    {
        f.type = filterType;
        f.cutoff = juce::jlimit (kCutoffRow.start, kCutoffRow.end, cutoff);
        f.resonance = juce::jlimit (kResonanceRow.start, kResonanceRow.end, filterReso);

        if (f.type != Biquad::off)
            f.updateCoefficients();
    }

    // Silence skip: with the voices' output and the filters' state exactly +0, running the
    // filters would leave the buffer and their state as they are, and so would the effects
    // with their lines at +0 (only their glides and positions move): neither is run.
    const bool silent = skipSilentBlocks && isSilentBlock (buffer);

    for (int ch = 0; ch < numChannels && !silent; ++ch)
        outputFilters[ch == 0 ? 0 : 1].process (buffer.getWritePointer (ch), n);

    fx::FxParams plainFx;
    plainFx.revMix = blockParams.revMix->load();
    plainFx.revSize = blockParams.revSize->load();
    plainFx.revDamp = blockParams.revDamp->load();
    plainFx.dlyTimeMs = blockParams.dlyTime->load();
    plainFx.dlyFeedback = blockParams.dlyFeedback->load();
    plainFx.dlyMix = blockParams.dlyMix->load();
    plainFx.choRateHz = blockParams.choRate->load();
    plainFx.choDepth = blockParams.choDepth->load();
    plainFx.choMix = blockParams.choMix->load();
    const fx::FxParams fxParams = macros::applyEffectMacros (plainFx, macroValues);
    fxBus.setParams (fxParams);

    // Channel 1 takes the right output; a mono buffer feeds its left samples to
    // both inputs and keeps the left result. Further channels bypass the effects.
    const bool skipEffects = silent && fxBus.isSilent();

    if (n > 0 && numChannels > 0 && skipEffects)
    {
        fxBus.skipSilence (n);
        ++silentBlocksSkipped;
    }
    else if (n > 0 && numChannels > 0)
        fxBus.process (buffer.getWritePointer (0),
                       numChannels > 1 ? buffer.getWritePointer (1) : nullptr, n);

    const bool stillSilent = applyOutputStage (buffer, skipEffects);

    for (int ch = 0; ch < numChannels && !stillSilent; ++ch)
    {
        const float* data = buffer.getReadPointer (ch);

        for (int i = 0; i < n; ++i)
        {
            if (!std::isfinite (data[i]))
            {
                buffer.clear();

                for (auto& f : outputFilters)
                    f.resetState();

                fxBus.reset();
                limiter.reset();
                ++nonFiniteBlocks;
                return;
            }
        }
    }
}
