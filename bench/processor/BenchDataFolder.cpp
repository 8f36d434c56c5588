// Favourites, user presets and saved states at sizes far beyond normal use:
// 10,000 user presets, a favourites file of 90,000 ids, and state blobs at
// the size limit. Every operation must stay well below a frame of the
// editor (the favourites and preset operations under 50 ms, restoring and
// saving a state under 100 ms).
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr int kUserPresets = 10000;
constexpr int kFavouriteIds = 90000;

// A data folder with kUserPresets presets and a favourites file naming each
// of them, plus ids of presets that are gone, kFavouriteIds in all.
struct BigDataFolder
{
    BigDataFolder()
    {
        folder.createDirectory();
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);
        const auto presets = FmSynthAudioProcessor::getUserPresetsFolder();
        presets.createDirectory();

        juce::MemoryOutputStream favourites;

        for (int i = 0; i < kUserPresets; ++i)
        {
            const auto name = "P" + juce::String (i).paddedLeft ('0', 5);
            presets.getChildFile (name + ".velmora")
                .replaceWithText ("VelmoraPreset 1\nop1_level=0.5\nalgorithm=3\n");
            favourites << "user:" << name << "\n";
        }

        // Short ids, so that all of them fit in a file the processor reads.
        for (int i = kUserPresets; i < kFavouriteIds; ++i)
            favourites << "user:" << juce::String::toHexString (i) << "\n";

        FmSynthAudioProcessor::getFavoritesFile().replaceWithData (favourites.getData(),
                                                                   favourites.getDataSize());

        // A user's folder holds files written long before: the processor
        // reads a file again on every listing while it is seconds old.
        juce::Thread::sleep (1000 * (int) presets::PresetFileCache::kSettleSeconds + 1100);
        processor = std::make_unique<FmSynthAudioProcessor>();
    }

    ~BigDataFolder()
    {
        processor.reset();
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
        folder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder { juce::File::createTempFile ("velmora-bench-data") };
    std::unique_ptr<FmSynthAudioProcessor> processor;
};

void BM_FavoriteIndices90000Ids (benchmark::State& state)
{
    BigDataFolder data;

    for (auto _ : state)
        benchmark::DoNotOptimize (data.processor->getFavoriteIndices());
}

void BM_LoadFavorites90000Ids (benchmark::State& state)
{
    BigDataFolder data;

    for (auto _ : state)
        data.processor->loadFavorites();
}

void BM_ToggleFavoriteWith10000Starred (benchmark::State& state)
{
    BigDataFolder data;
    auto& p = *data.processor;
    p.saveFavorites(); // drops the ids of vanished presets: 10,000 remain

    for (auto _ : state)
        p.toggleFavorite (FmSynthAudioProcessor::kNumFactoryPresets + kUserPresets / 2);
}

// What a browser or menu asks as it opens, and once a second while open,
// when no other instance has changed anything.
void BM_RefreshIfUnchangedWith10000Presets (benchmark::State& state)
{
    BigDataFolder data;
    auto& library = data.processor->getPresetLibrary();
    data.processor->saveFavorites(); // 10,000 ids remain
    juce::Thread::sleep (1000 * (int) presets::PresetFileCache::kSettleSeconds + 1100);
    library.refreshIfChanged();

    for (auto _ : state)
        benchmark::DoNotOptimize (library.refreshIfChanged());
}

void BM_LoadUserPresets10000Files (benchmark::State& state)
{
    BigDataFolder data;

    for (auto _ : state)
        data.processor->loadUserPresets();
}

void BM_SaveUserPresetAmong10000 (benchmark::State& state)
{
    BigDataFolder data;

    for (auto _ : state)
        data.processor->saveUserPreset ("P05000");
}

void BM_DeleteAndSaveStarredUserPresetAmong10000 (benchmark::State& state)
{
    BigDataFolder data;
    auto& p = *data.processor;
    p.saveUserPreset ("Zz Bench");
    p.toggleFavorite (p.getCurrentPresetIndex());

    for (auto _ : state)
    {
        p.deleteUserPreset (FmSynthAudioProcessor::kNumFactoryPresets + kUserPresets);
        p.saveUserPreset ("Zz Bench");
        p.toggleFavorite (p.getCurrentPresetIndex());
    }
}

juce::MemoryBlock textBlob (const std::string& text)
{
    juce::MemoryOutputStream blob;
    blob.writeInt (0x21324356);
    blob.writeInt ((int) text.size() + 1);
    blob.write (text.data(), text.size());
    blob.writeByte (0);
    return blob.getMemoryBlock();
}

// A state as the processor writes it; a blob just under the size limit with
// as many attributes as every element may carry; one of unknown elements.
juce::MemoryBlock stateBlob (int kind)
{
    if (kind == 0)
    {
        FmSynthAudioProcessor p;
        p.loadPreset (20);
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        return blob;
    }

    std::string element = "<x y=\"z\"/>";

    if (kind == 1)
    {
        element = "<PARAM id=\"op1_level\" value=\"0.5\"";
        for (int i = 0; i < 254; ++i)
            element += " a" + std::to_string (i) + "=\"1\"";
        element += "/>";
    }

    std::string s = "<FmSynth presetIndex=\"3\">";

    while (s.size() + element.size() + 16 < 1000000)
        s += element;

    return textBlob (s + "</FmSynth>");
}

void BM_RestoreState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto folder = juce::File::createTempFile ("velmora-bench-state");
    folder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);

    {
        const auto blob = stateBlob ((int) state.range (0));
        FmSynthAudioProcessor p;

        for (auto _ : state)
            p.setStateInformation (blob.getData(), (int) blob.getSize());

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) blob.getSize());
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    folder.deleteRecursively();
}

void BM_SaveState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    FmSynthAudioProcessor p;
    p.loadPreset (20);

    for (auto _ : state)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        benchmark::DoNotOptimize (blob.getData());
    }
}
} // namespace

BENCHMARK (BM_FavoriteIndices90000Ids)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadFavorites90000Ids)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ToggleFavoriteWith10000Starred)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefreshIfUnchangedWith10000Presets)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LoadUserPresets10000Files)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveUserPresetAmong10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DeleteAndSaveStarredUserPresetAmong10000)->Unit (benchmark::kMillisecond);
// 0: a state as written, 1: 1 MB of attributes, 2: 1 MB of unknown elements
BENCHMARK (BM_RestoreState)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveState)->Unit (benchmark::kMillisecond);
