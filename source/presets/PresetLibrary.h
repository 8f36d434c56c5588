#pragma once

#include "presets/FactoryPresets.h"
#include "presets/PresetFileCache.h"
#include "presets/TextFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace presets
{
// One preset file of the user preset folder: its name, its file, its
// (parameter ID, plain value) list and the favourite id its star is kept under.
struct UserPreset
{
    juce::String name;
    juce::File file;
    std::vector<std::pair<juce::String, float>> values;
    juce::String favoriteId;
};

// A factory preset's (parameter ID, plain value) list.
ParameterValues factoryPresetValues (int index);

// Everything about presets that is not sound: the factory bank's recall into a
// processor's parameters, the snapshot behind the modified marker, the user
// preset files, the favourites and the data folder they live in.
//
// It knows the processor only as a list of parameters (found by their IDs), so
// it works with any processor that has them. Message thread only.
//
// Several libraries (two tracks of a project, two programs) may share one data
// folder. A change of the favourites is made under the data folder's lock to
// what the file holds at that moment, so that no instance writes back a list
// it read earlier; refreshIfChanged shows what the others wrote.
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
    // Counts the listings that changed the user presets (their names, files or values):
    // a list showing them is built again when it moves.
    std::uint64_t getUserPresetsGeneration() const noexcept { return userPresetsGeneration; }
    static juce::String sanitiseUserPresetName (const juce::String& name);
    static juce::File getUserPresetFileForName (const juce::String& name);
    bool saveUserPreset (const juce::String& name);
    bool deleteUserPreset (int index);

    //==========================================================================
    // Favourites, by id: "factory:<index>" or "user:<preset name>". A name
    // that would not survive a line of the file, and a file whose extension
    // differs from ".velmora" in case only ("Pad.VELMORA", which shares its name
    // with "Pad.velmora"), are starred as "userfile:" and the whole file name
    // with its control characters, white space and '%' as %XX. A name's id
    // goes to the file spelt as this program saves it, or else to the first
    // such file listed. Toggling
    // gives or takes the star as this library shows it, applied to what the
    // file holds at that moment.
    void loadFavorites();
    void saveFavorites();
    juce::String getFavoriteIdForIndex (int index) const;
    bool isFavorite (int index) const;
    void toggleFavorite (int index);
    std::vector<int> getFavoriteIndices() const;
    const std::vector<juce::String>& getFavoriteIds() const { return favoriteIds; }
    // Why the favourites file that is there was not read (too large, not a
    // regular file, not readable), or empty. While it is set, saving keeps
    // that file as it is, and a star can be neither given nor taken away: a
    // star that cannot be written is not given.
    const juce::String& getFavoritesFileProblem() const { return favoritesFileProblem; }

    //==========================================================================
    // Another instance's changes
    // Reads the user preset folder and the favourites file again when they
    // changed since this library last read or wrote them (one look at the
    // folder and one at the file when nothing changed), keeping the current
    // preset on the same file (none when its file is gone). True when the
    // list of presets or of favourites is now different: a menu or a list
    // showing them should then be built again. Meant for a menu or a browser
    // that opens, and for a timer.
    bool refreshIfChanged();

private:
    juce::RangedAudioParameter* findParameter (const juce::String& id) const;
    // The (parameter ID, plain value) list of a preset index.
    std::vector<std::pair<juce::String, float>> getPresetValues (int index) const;

    // Every listed user preset's favourite id.
    void assignUserFavoriteIds();

    // The folder's readable presets into userPresets, sorted, with their favourite ids.
    void listUserPresets();
    // loadUserPresets, then the current preset put back on the same file.
    void relistKeepingCurrent();

    // What the favourites file holds, read as loadFavorites reads it.
    TextFileStatus readFavoritesFile (std::vector<juce::String>& ids, juce::String& problem) const;
    // The ids that name an existing preset, each once, in order.
    std::vector<juce::String> keptFavorites (const std::vector<juce::String>& ids) const;
    bool writeFavoritesFile (const std::vector<juce::String>& ids) const;
    // Under the data folder's lock: the preset list and the favourites read
    // again, the change applied to the favourites the file holds, and the
    // result written when it differs. False (and the list in memory as it
    // was, or as the file holds it) when the file cannot be read or written,
    // or the lock was not obtained. justListed: the caller has just listed
    // the presets again.
    bool changeFavoritesFile (const std::function<void (std::vector<juce::String>&)>& change,
                              bool justListed = false);
    void logFavoritesProblem (const juce::String& what) const;

    juce::AudioProcessor& processor;
    std::map<juce::String, juce::RangedAudioParameter*> parametersById;

    int currentPresetIndex = -1;
    std::vector<UserPreset> userPresets;
    // What loadUserPresets read from each preset file, kept while the file is unchanged.
    PresetFileCache userPresetFiles;
    std::vector<float> presetSnapshot;
    std::vector<juce::String> favoriteIds;
    juce::String favoritesFileProblem;

    // What the user preset folder and the favourites file looked like when
    // they were last read (nothing: not there, or not settled, so that the
    // next refresh reads them again).
    struct SeenStamp
    {
        bool present = false, settled = false;
        PresetFileCache::Stamp stamp;
    };
    static SeenStamp stampNow (const juce::File& file);
    static bool changedSince (const SeenStamp& seen, const SeenStamp& now);
    SeenStamp listedFolder, readFavorites;
    std::uint64_t userPresetsGeneration = 0;

    static juce::File dataFolderOverride;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
} // namespace presets
