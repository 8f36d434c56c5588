#pragma once

#include "editing/AbCompare.h"
#include "editing/EditHistory.h"
#include "editing/MidiLearn.h"
#include "fx/Biquad.h"
#include "fx/FxBus.h"
#include "fx/Limiter.h"
#include "plugin/DeferredProgramChange.h"
#include "presets/PresetLibrary.h"
#include "synth/KeyboardMidiBridge.h"
#include "synth/ParameterPointers.h"
#include "synth/ProcessorTuning.h"
#include "synth/VelmoraSynthesiser.h"
#include "synth/VoiceRateGroups.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// The Velmora Synth processor: parameters, the 16-voice synthesiser, the output
// filter, the effects bus and master gain, the preset operations and the saved
// state. Everything on the audio side is owned by value.
class FmVoice;

class FmSynthAudioProcessor : public juce::AudioProcessor
{
public:
    using UserPreset = presets::UserPreset;

    FmSynthAudioProcessor();
    ~FmSynthAudioProcessor() override;

    // A processor that lists no user presets and reads no favourites: one that
    // only renders a sound it is given (the timbre probe), so that it does not
    // read the whole data folder each time it is made.
    struct WithoutDataFolder
    {
    };
    explicit FmSynthAudioProcessor (WithoutDataFolder);

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==========================================================================
    // Identity
    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;

    // The factory presets as programs, in the VST3 only (see the definitions).
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    //==========================================================================
    // Hosts
    // One output bus, stereo or mono, and no input: any other layout is refused.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // Reports every parameter's current value to the host as if it had just
    // changed. Only the LV2 client needs it: it sends a host only the values
    // that change, so without it a host shows every control at 0 until it
    // moves. Called after instantiation, a state restore and a preset recall.
    void announceParametersToHost();

    //==========================================================================
    // Audio
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    //==========================================================================
    // Saved state
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==========================================================================
    // Presets: the processor's preset library does the work (see PresetLibrary);
    // these forward to it, so that callers need not know it.
    presets::PresetLibrary& getPresetLibrary() { return presetLibrary; }
    const presets::PresetLibrary& getPresetLibrary() const { return presetLibrary; }

    // Data folder
    static juce::File getVelmoraDataFolder() { return presets::PresetLibrary::getDataFolder(); }
    static juce::File getUserPresetsFolder()
    {
        return presets::PresetLibrary::getUserPresetsFolder();
    }
    static juce::File getFavoritesFile() { return presets::PresetLibrary::getFavoritesFile(); }
    static void setVelmoraDataFolderOverride (const juce::File& folder)
    {
        presets::PresetLibrary::setDataFolderOverride (folder);
    }

    //==========================================================================
    // Preset recall (index space: 0..127 factory, 128 + i user preset i, -1 none)
    void loadPreset (int index) { presetLibrary.loadPreset (index); }
    void takePresetSnapshot() { presetLibrary.takePresetSnapshot(); }
    bool isCurrentPresetModified() const { return presetLibrary.isCurrentPresetModified(); }
    int getCurrentPresetIndex() const { return presetLibrary.getCurrentPresetIndex(); }
    void setCurrentPresetIndex (int index) { presetLibrary.setCurrentPresetIndex (index); }
    const std::vector<float>& getPresetSnapshot() const
    {
        return presetLibrary.getPresetSnapshot();
    }

    // User preset files
    void loadUserPresets() { presetLibrary.loadUserPresets(); }
    const std::vector<UserPreset>& getUserPresets() const { return presetLibrary.getUserPresets(); }
    static juce::String sanitiseUserPresetName (const juce::String& name)
    {
        return presets::PresetLibrary::sanitiseUserPresetName (name);
    }
    static juce::File getUserPresetFileForName (const juce::String& name)
    {
        return presets::PresetLibrary::getUserPresetFileForName (name);
    }
    bool saveUserPreset (const juce::String& name) { return presetLibrary.saveUserPreset (name); }
    bool deleteUserPreset (int index) { return presetLibrary.deleteUserPreset (index); }

    // Favourites
    void loadFavorites() { presetLibrary.loadFavorites(); }
    void saveFavorites() { presetLibrary.saveFavorites(); }
    juce::String getFavoriteIdForIndex (int index) const
    {
        return presetLibrary.getFavoriteIdForIndex (index);
    }
    bool isFavorite (int index) const { return presetLibrary.isFavorite (index); }
    void toggleFavorite (int index) { presetLibrary.toggleFavorite (index); }
    std::vector<int> getFavoriteIndices() const { return presetLibrary.getFavoriteIndices(); }
    const std::vector<juce::String>& getFavoriteIds() const
    {
        return presetLibrary.getFavoriteIds();
    }
    const juce::String& getFavoritesFileProblem() const
    {
        return presetLibrary.getFavoritesFileProblem();
    }

    //==========================================================================
    // Quality: Standard renders the voices at the host rate; High renders each
    // note at 4, 8 or 16 times the host rate, by its pitch (VoiceRateGroups),
    // and decimates the sum back before the output filter and the effects. Not a parameter: it is
    // part of the saved state (root attribute "quality"). Set from the message thread; the audio
    // thread takes the change at its next block.
    enum class Quality
    {
        standard,
        high
    };
    void setQuality (Quality q);
    Quality getQuality() const;
    static juce::String qualityName (Quality q);
    // The saved state's "quality" attribute: written always, read leniently
    // (absent or unknown means Standard).
    void writeQualityState (juce::ValueTree& state) const;
    void readQualityState (const juce::ValueTree& state);

    // The output's safety stage (fx::Limiter after the master gain): never a sample above
    // 0 dBFS, and the samples unchanged while they stay below about -1 dBFS. Not a
    // parameter: the saved state's root attribute "limiter" ("On" or "Off"). On in a new
    // instance; a restored state without the attribute, written before the stage existed,
    // turns it off so that an old project sounds as it did, except in the standalone, whose
    // output goes straight to a sound card. Set from any thread; the audio thread takes the
    // change at its next block.
    void setLimiterEnabled (bool on) { limiterRequested.store (on); }
    bool isLimiterEnabled() const { return limiterRequested.load(); }
    void writeLimiterState (juce::ValueTree& state) const;
    void readLimiterState (const juce::ValueTree& state);

    // Editing (message thread): undo and redo, the A/B comparison and MIDI learn.

    // A preset recall as one undoable step (the preset bar's recall).
    void loadPresetAsEdit (int index);
    // "A/B" and "Copy A->B", the toggle as an undoable step.
    void toggleAbCompare();
    void copyAbCompare();
    // The parameter's index in getParameters(), or -1.
    int getParameterIndex (const juce::String& parameterID) const;

    static constexpr int kNumFactoryPresets = presets::kNumFactoryPresets;
    static constexpr int kNumVoices = 16;
    int getNumPresets() const { return presetLibrary.getNumPresets(); }

    //==========================================================================
    // The processor's parts, for the editor, the tools and the tests. The
    // audio-side objects are owned by value; what the audio thread changes
    // while it runs (the synthesiser, the filters, the effects, the counters)
    // is read only when no block is being rendered.
    juce::AudioProcessorValueTreeState& getApvts() { return apvts; }
    const juce::AudioProcessorValueTreeState& getApvts() const { return apvts; }
    // Every parameter's raw value, resolved once; the voices read through these.
    const ParameterPointers& getParameterPointers() const { return parameterPointers; }
    juce::MidiKeyboardState& getKeyboardState() { return keyboardState; }
    KeyboardMidiBridge& getKeyboardBridge() { return keyboardBridge; }
    ProcessorTuning& getTuning() { return tuning; }
    const ProcessorTuning& getTuning() const { return tuning; }
    VelmoraSynthesiser& getSynth() { return synth; }
    std::array<Biquad, 2>& getOutputFilters() { return outputFilters; }
    fx::FxBus& getFxBus() { return fxBus; }
    EditHistory& getEditHistory() { return editHistory; }
    const EditHistory& getEditHistory() const { return editHistory; }
    AbCompare& getAbCompare() { return abCompare; }
    const AbCompare& getAbCompare() const { return abCompare; }
    MidiLearn& getMidiLearn() { return midiLearn; }
    const MidiLearn& getMidiLearn() const { return midiLearn; }

    // The editor's scale (0.6..1.6) and the wheel positions, shared with any thread.
    float getEditorScale() const { return editorScale.load(); }
    void setEditorScale (float scale) { editorScale.store (scale); }
    float getPitchBendAmount() const { return pitchBendAmount.load(); }
    void setPitchBendAmount (float amount) { pitchBendAmount.store (amount); }
    float getModWheelAmount() const { return modWheelAmount.load(); }
    void setModWheelAmount (float amount) { modWheelAmount.store (amount); }

    // Both wheels at rest, the mod wheel's smoothing included (not while a block
    // is rendered: the smoothing belongs to the audio thread).
    void resetWheels()
    {
        pitchBendAmount.store (0.0f);
        modWheelAmount.store (0.0f);
        modWheelSmoothed = 0.0f;
    }

    // A new voice on this processor's parameters, wheels and tuning (the caller
    // owns it until it hands it to a synthesiser).
    FmVoice* createVoice();

    // Blocks silenced by the non-finite guard since construction.
    int getNonFiniteBlocks() const { return nonFiniteBlocks; }
    // Blocks in which the filters and effects were skipped because everything was
    // silent; tests turn the skip off to compare against a processor that always runs them.
    int getSilentBlocksSkipped() const { return silentBlocksSkipped; }
    void setSkipSilentBlocks (bool skip) { skipSilentBlocks = skip; }

private:
    bool offersFactoryPrograms() const;
    // Members, in construction order.
    juce::AudioProcessorValueTreeState apvts;
    ParameterPointers parameterPointers { apvts }; // after apvts, which it reads
    juce::MidiKeyboardState keyboardState;
    // On-screen notes to the audio thread and host notes back to the keyboard
    // state, both without a lock on the audio thread.
    KeyboardMidiBridge keyboardBridge { keyboardState };
    std::atomic<float> editorScale { 1.0f };
    std::atomic<float> pitchBendAmount { 0.0f };
    std::atomic<float> modWheelAmount { 0.0f };

    // The loaded Scala tuning; standard tuning while none is loaded.
    ProcessorTuning tuning;

    float modWheelSmoothed = 0.0f;
    VelmoraSynthesiser synth;
    std::array<Biquad, 2> outputFilters;
    fx::FxBus fxBus;
    double currentSampleRate = 44100.0;

    // The master gain glides per sample towards the parameter (the effects' one-pole,
    // 0.001 per sample); below 0 it takes the parameter at once (before the first block
    // after prepareToPlay), so a render starts at its master value.
    float masterSmoothed = -1.0f;
    fx::Limiter limiter;
    std::atomic<bool> limiterRequested { true };
    bool limiterActive = true;

    // Blocks silenced by the non-finite guard since construction. Written only on
    // the audio thread; tests read it when no block is being rendered.
    int nonFiniteBlocks = 0;
    // Blocks in which the filters and effects were skipped because everything was silent;
    // tests clear skipSilentBlocks to compare against a processor that always runs them.
    int silentBlocksSkipped = 0;
    bool skipSilentBlocks = true;

    // After the parameters, which it recalls into.
    presets::PresetLibrary presetLibrary { *this };

    // After the parameters, which they listen to and set. The history and the
    // comparison belong to the processor so that they outlive editor windows,
    // but only the message thread uses them; the audio thread reaches MIDI
    // learn through its scan() alone.
    EditHistory editHistory { *this };
    AbCompare abCompare { *this };
    MidiLearn midiLearn { *this };

    // A host's program change waits a moment for a state restore that replaces
    // it (see setCurrentProgram). After the preset library, which it recalls from.
    // A host's program change is a recall as the preset bar's is: one step of the history.
    DeferredProgramChange programChange { [this] (int index) { loadPresetAsEdit (index); } };

    // Renders the voices into buffer (which is clear) at the chosen quality.
    void renderVoices (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);
    void prepareQuality (double sampleRate, int samplesPerBlock);
    // On the audio thread, at a block boundary: tells the host nothing (setQuality does).
    void applyQualityChange();
    int highQualityLatency() const;

    std::atomic<int> requestedQuality { 0 };
    int activeQuality = 0;

    // A quality set off the message thread (a host restoring a state from a thread of its
    // own) tells the host its new latency from the message thread, a moment later.
    struct LatencyAnnouncer : juce::AsyncUpdater
    {
        explicit LatencyAnnouncer (FmSynthAudioProcessor& p)
            : processor (p)
        {
        }
        // A processor deleted before the message thread came round needs no announcement.
        ~LatencyAnnouncer() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { processor.announceLatency(); }
        FmSynthAudioProcessor& processor;
    };
    LatencyAnnouncer latencyAnnouncer { *this };
    // Sets the latency of the requested quality; on the message thread only.
    void announceLatency();
    std::unique_ptr<VoiceRateGroups> rateGroups;

    // Master gain, then the limiter when it is on (PluginProcessorOutput.cpp). A silent
    // block (all +0, see processBlock) only advances the glide and the limiter's release;
    // returns whether the block is still all +0 and finite then.
    bool applyOutputStage (juce::AudioBuffer<float>& buffer, bool silent);

    // Whether the synthesised block and both filters' states are all +0 (see processBlock).
    bool isSilentBlock (const juce::AudioBuffer<float>& buffer) const;

    // Raw values the audio block reads, looked up once at construction.
    struct BlockParams
    {
        std::atomic<float>* brightness = nullptr;
        std::atomic<float>* movement = nullptr;
        std::atomic<float>* body = nullptr;
        std::atomic<float>* space = nullptr;
        std::atomic<float>* filterType = nullptr;
        std::atomic<float>* filterCutoff = nullptr;
        std::atomic<float>* filterReso = nullptr;
        std::atomic<float>* revMix = nullptr;
        std::atomic<float>* revSize = nullptr;
        std::atomic<float>* revDamp = nullptr;
        std::atomic<float>* dlyTime = nullptr;
        std::atomic<float>* dlyFeedback = nullptr;
        std::atomic<float>* dlyMix = nullptr;
        std::atomic<float>* choRate = nullptr;
        std::atomic<float>* choDepth = nullptr;
        std::atomic<float>* choMix = nullptr;
        std::atomic<float>* master = nullptr;
    };
    BlockParams blockParams;

    // The saved state's "presetName": the current user preset's name, written
    // only while a user preset is current. readPresetName returns false when
    // the state has no name; otherwise index becomes the preset of that name,
    // or -1 when none has it. Of files that share the name (extensions that
    // differ in case), the one at the saved index wins, then the first listed.
    void writePresetName (juce::ValueTree& state) const;
    bool readPresetName (const juce::ValueTree& state, int savedIndex, int& index) const;

    // The saved state's "ABCOMPARE" and "MIDIMAP" elements. The read functions
    // take them out of the tree, which the parameter tree then keeps.
    void writeAbCompare (juce::ValueTree& state) const;
    void readAbCompare (juce::ValueTree& state);
    void writeMidiMap (juce::ValueTree& state) const;
    void readMidiMap (juce::ValueTree& state);

    // Hooks the history to the preset and comparison state it also restores.
    void connectEditHistory();
    // The index a history step's preset has now: a factory index as it was, a
    // user preset found by its file (-1 when neither is there any more).
    int presetIndexOf (int index, const juce::String& userPresetFile) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FmSynthAudioProcessor)
};
