#pragma once

#include "fx/FxBus.h"
#include "processor/Biquad.h"
#include "processor/KeyboardMidiBridge.h"
#include "processor/VelmoraSynthesiser.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <utility>
#include <vector>

// The Velmora Synth processor: parameters, the 16-voice synthesiser, the output
// filter, the effects bus and master gain, the preset operations and the saved
// state. Everything on the audio side is owned by value.
class FmSynthAudioProcessor : public juce::AudioProcessor
{
public:
    struct UserPreset
    {
        juce::String name;
        juce::File file;
        std::vector<std::pair<juce::String, float>> values;
    };

    FmSynthAudioProcessor();
    ~FmSynthAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==========================================================================
    // Identity
    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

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
    // Data folder
    static juce::File getVelmoraDataFolder();
    static juce::File getUserPresetsFolder();
    static juce::File getFavoritesFile();
    static void setVelmoraDataFolderOverride (const juce::File& folder);

    //==========================================================================
    // Preset recall (index space: 0..127 factory, 128 + i user preset i, -1 none)
    void loadPreset (int index);
    void takePresetSnapshot();
    bool isCurrentPresetModified() const;

    // User preset files
    void loadUserPresets();
    static juce::String sanitiseUserPresetName (const juce::String& name);
    static juce::File getUserPresetFileForName (const juce::String& name);
    bool saveUserPreset (const juce::String& name);
    bool deleteUserPreset (int index);

    // Favourites
    void loadFavorites();
    void saveFavorites();
    juce::String getFavoriteIdForIndex (int index) const;
    bool isFavorite (int index) const;
    void toggleFavorite (int index);
    std::vector<int> getFavoriteIndices() const;

    static constexpr int kNumFactoryPresets = 128;
    static constexpr int kNumVoices = 16;
    int getNumPresets() const { return kNumFactoryPresets + (int) userPresets.size(); }

    //==========================================================================
    // Members, in construction order.
    int currentPresetIndex = -1;
    juce::AudioProcessorValueTreeState apvts;
    juce::MidiKeyboardState keyboardState;
    // On-screen notes to the audio thread and host notes back to the keyboard
    // state, both without a lock on the audio thread.
    KeyboardMidiBridge keyboardBridge { keyboardState };
    std::atomic<float> editorScale { 1.0f };
    std::atomic<float> pitchBendAmount { 0.0f };
    std::atomic<float> modWheelAmount { 0.0f };

    float modWheelSmoothed = 0.0f;
    VelmoraSynthesiser synth;
    std::array<Biquad, 2> outputFilters;
    fx::FxBus fxBus;
    double currentSampleRate = 44100.0;

    // Blocks silenced by the non-finite guard since construction. Written only on
    // the audio thread; tests read it when no block is being rendered.
    int nonFiniteBlocks = 0;

    std::vector<UserPreset> userPresets;
    std::vector<float> presetSnapshot;
    std::vector<juce::String> favoriteIds;

    static juce::File sVelmoraDataFolderOverride;

private:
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FmSynthAudioProcessor)
};
