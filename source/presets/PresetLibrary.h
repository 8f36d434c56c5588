#pragma once

#include "presets/FactoryPresets.h"
#include "presets/PresetFileCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <utility>
#include <vector>

namespace presets
{
// One preset file of the user preset folder: its name, its file and its
// (parameter ID, plain value) list.
struct UserPreset
{
    juce::String name;
    juce::File file;
    std::vector<std::pair<juce::String, float>> values;
};

// Everything about presets that is not sound: the factory bank's recall into a
// processor's parameters, the snapshot behind the modified marker, the user
// preset files, the favourites and the data folder they live in.
//
// It knows the processor only as a list of parameters (found by their IDs), so
// it works with any processor that has them. Message thread only.
//
// Index space: 0..127 the factory presets, 128 + i the i-th user preset of the
// name-sorted list, -1 none.
class PresetLibrary
{
public:
    // The parameters are taken from the processor once, here: the processor
    // must have created them already.
    explicit PresetLibrary (juce::AudioProcessor& processor);

    //==========================================================================
    // Data folder: where user presets and favourites live. Nothing here
    // touches the disk; the writers create the folder when they first save.
    static juce::File getDataFolder();
    static juce::File getUserPresetsFolder();
    static juce::File getFavoritesFile();
    // Points every library at another folder (tests, embedding programs); an
    // empty file goes back to the user's application-data folder.
    static void setDataFolderOverride (const juce::File& folder);

    //==========================================================================
    // Recall
    int getNumPresets() const { return kNumFactoryPresets + (int) userPresets.size(); }
    int getCurrentPresetIndex() const { return currentPresetIndex; }
    void setCurrentPresetIndex (int index) { currentPresetIndex = index; }

    // Every parameter to its default, then the preset's list, then the master
    // volume and bend range as they were; takes the snapshot.
    void loadPreset (int index);
    void takePresetSnapshot();
    // The snapshot a recall of the current preset would take (its own values from
    // the factory table or its user file; the master volume and bend range as they
    // are), without touching a parameter. After a restore this makes the marker
    // show an edit that the restored sound carries. With no current preset it is
    // takePresetSnapshot().
    void takeSnapshotOfCurrentPreset();
    bool isCurrentPresetModified() const;
    // Every parameter's normalised value at the last recall or save.
    const std::vector<float>& getPresetSnapshot() const { return presetSnapshot; }
    void setPresetSnapshot (std::vector<float> snapshot) { presetSnapshot = std::move (snapshot); }

    //==========================================================================
    // User preset files
    void loadUserPresets();
    const std::vector<UserPreset>& getUserPresets() const { return userPresets; }
    // How many preset files the listing has parsed since the library was made.
    int userPresetFilesParsed() const noexcept { return userPresetFiles.filesParsed(); }
    static juce::String sanitiseUserPresetName (const juce::String& name);
    static juce::File getUserPresetFileForName (const juce::String& name);
    bool saveUserPreset (const juce::String& name);
    bool deleteUserPreset (int index);

    //==========================================================================
    // Favourites, by id: "factory:<index>" or "user:<preset name>".
    void loadFavorites();
    void saveFavorites();
    juce::String getFavoriteIdForIndex (int index) const;
    bool isFavorite (int index) const;
    void toggleFavorite (int index);
    std::vector<int> getFavoriteIndices() const;
    const std::vector<juce::String>& getFavoriteIds() const { return favoriteIds; }
    // Why the favourites file that is there was not read (too large, not a
    // regular file, not readable), or empty. While it is set, saving keeps
    // that file as it is and the favourites live in memory only.
    const juce::String& getFavoritesFileProblem() const { return favoritesFileProblem; }

private:
    juce::RangedAudioParameter* findParameter (const juce::String& id) const;
    // The (parameter ID, plain value) list of a preset index.
    std::vector<std::pair<juce::String, float>> getPresetValues (int index) const;
    // saveFavorites, telling whether the file was written.
    bool saveFavoritesFile();

    juce::AudioProcessor& processor;
    std::map<juce::String, juce::RangedAudioParameter*> parametersById;

    int currentPresetIndex = -1;
    std::vector<UserPreset> userPresets;
    // What loadUserPresets read from each preset file, kept while the file is unchanged.
    PresetFileCache userPresetFiles;
    std::vector<float> presetSnapshot;
    std::vector<juce::String> favoriteIds;
    juce::String favoritesFileProblem;

    static juce::File dataFolderOverride;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
} // namespace presets
