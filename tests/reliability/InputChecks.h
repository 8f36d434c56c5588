#pragma once

#include "plugin/PluginProcessor.h"
#include "presets/TextFiles.h"
#include "presets/UserPresetFormat.h"
#include "reliability/ProcessorChecks.h"
#include "reliability/ReusedProcessor.h"
#include "state/StateBlobText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// What must hold after the processor has been handed one untrusted input: a
// state blob from a host, a preset file or a favourites file from the data
// folder. The fuzz targets run these on generated inputs and abort on a
// problem; the reliability tests replay the seed corpus and every input a
// fuzzer ever reported. Each check returns an empty string when everything
// holds, otherwise what went wrong.
//
// The processor reads its data folder when it is built, so the caller points
// the data folder override at a folder the checks may empty and fill. Each
// check builds its own processor, or takes a reused one (ReusedProcessor.h).
namespace reliability
{
// The preset index of the first (here: the only) user preset.
inline constexpr int kUserPresetIndex = FmSynthAudioProcessor::kNumFactoryPresets;

// Bitwise comparison, so that two NaNs read from the same text count as equal.
inline bool sameValues (const presets::ParameterValues& a, const presets::ParameterValues& b)
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first ||
            std::memcmp (&a[i].second, &b[i].second, sizeof (float)) != 0)
            return false;

    return true;
}

inline std::vector<float> normalisedValues (FmSynthAudioProcessor& p)
{
    std::vector<float> values;

    for (auto* param : p.getParameters())
        values.push_back (param->getValue());

    return values;
}

// Empty when every parameter of p has the normalised value in `before`.
inline std::string compareParameters (const std::vector<float>& before, FmSynthAudioProcessor& p)
{
    const auto& params = p.getParameters();

    for (int i = 0; i < params.size(); ++i)
        if (params[i]->getValue() != before[(size_t) i])
            return describe (params[i]->getName (64) + ": " + juce::String (before[(size_t) i]) +
                             " became " + juce::String (params[i]->getValue()));

    return {};
}

inline void emptyFolder (const juce::File& folder)
{
    folder.deleteRecursively();
    folder.createDirectory();
}

// The largest state the processor writes for any input: what it writes is
// made of the items a state defines, never of what an input brought along.
// The parameters, both A/B slots and the MIDI map take a few kilobytes; a
// tuning adds the texts of its scale and map, at most 64 KB each.
inline constexpr size_t kMaxWrittenStateBytes = 16 * 1024 + 2 * 64 * 1024;

// Restores the bytes as a plug-in state into a fresh processor. Afterwards
// the processor is consistent, plays finite audio, and the state it writes
// restores to exactly the same parameters, preset index and editor scale.
// (That state names every parameter, so restoring it into the same processor
// is restoring it into any.)
inline std::string checkStateBlob (const void* data, size_t size, ReusedProcessor* reused = nullptr)
{
    CheckedProcessor checked (reused);

    if (checked.processor == nullptr)
        return checked.problem;

    auto* p = checked.processor;
    p->setStateInformation (data, (int) size);

    if (auto problem = findInconsistency (*p); !problem.empty())
        return "after restoring: " + problem;

    juce::MemoryBlock saved;
    p->getStateInformation (saved);
    const auto values = normalisedValues (*p);
    const int index = p->getCurrentPresetIndex();
    const float scale = p->getEditorScale();

    p->setEditorScale (1.0f);
    p->setCurrentPresetIndex (-1);
    p->setStateInformation (saved.getData(), (int) saved.getSize());

    if (auto problem = compareParameters (values, *p); !problem.empty())
        return "state round trip: " + problem;

    if (p->getCurrentPresetIndex() != index)
        return "state round trip: preset index " + std::to_string (index) + " became " +
               std::to_string (p->getCurrentPresetIndex());

    if (p->getEditorScale() != scale)
        return "state round trip: editor scale changed";

    // The written state is a fixed point: restoring it writes it again byte
    // for byte, so nothing is dropped, added or drifts from save to save.
    juce::MemoryBlock savedAgain;
    p->getStateInformation (savedAgain);

    if (savedAgain != saved)
        return "state round trip: the second save differs from the first";

    if (saved.getSize() > kMaxWrittenStateBytes)
        return "the written state holds " + std::to_string (saved.getSize()) + " bytes";

    // What the processor writes passes its own check of what it reads.
    if (!state::extractStateText (saved.getData(), (int) saved.getSize()))
        return "the written state does not pass the check of restored states";

    const bool marked = p->isCurrentPresetModified();

    if (auto problem = findAudioProblem (*p); !problem.empty())
        return "audio after restoring: " + problem;

    // The marker shows exactly whether the restored sound differs from the current
    // preset's own: recalling that preset must change some parameter other than the
    // master volume and bend range just when the marker shows.
    if (index < 0)
        return marked ? "a restored state without a preset counts as modified" : std::string();

    p->loadPreset (index);
    bool differs = false;
    const auto& params = p->getParameters();

    for (int i = 0; i < params.size(); ++i)
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        const bool performers =
            ranged != nullptr && (ranged->paramID == "master" || ranged->paramID == "bend_range");

        if (!performers && std::abs (params[i]->getValue() - values[(size_t) i]) > 1.0e-6f)
            differs = true;
    }

    if (marked != differs)
        return marked ? "a restored state that is the preset's own sound counts as modified"
                      : "a restored state that differs from its preset does not count as modified";

    return {};
}

// The bytes, as XML text, in the framework's binary XML layout: a 4-byte tag,
// the text length, the text and a terminating zero.
inline juce::MemoryBlock wrapAsStateBlob (const void* text, size_t size)
{
    juce::MemoryOutputStream blob;
    blob.writeInt (0x21324356);
    blob.writeInt ((int) size + 1);
    blob.write (text, size);
    blob.writeByte (0);
    return blob.getMemoryBlock();
}

// The first byte chooses how the rest, an XML text, is framed as a state
// blob; a host can hand back any framing, not only the one the plug-in
// writes:
//   bit 0      the text is followed by a terminating zero
//   bits 1-2   the stored text length: 0 the exact length (counting the
//              zero), 1 that many bytes fewer, 2 that many bytes more (past
//              the end of the blob), 3 the largest positive length
//   bits 3-7   the difference used by 1 and 2
// The seeds start with 0x01: the framing the plug-in writes.
inline juce::MemoryBlock frameAsStateBlob (const void* data, size_t size)
{
    if (size == 0)
        return {};

    const auto flags = *static_cast<const juce::uint8*> (data);
    const auto* text = static_cast<const char*> (data) + 1;
    const auto textSize = size - 1;
    const bool terminated = (flags & 1) != 0;
    const auto exact = (juce::int64) textSize + (terminated ? 1 : 0);
    const int difference = flags >> 3;
    juce::int64 length = exact;

    switch ((flags >> 1) & 3)
    {
        case 1:
            length = exact - difference;
            break;
        case 2:
            length = exact + difference;
            break;
        case 3:
            length = 0x7fffffff;
            break;
        default:
            break;
    }

    juce::MemoryOutputStream blob;
    blob.writeInt (0x21324356);
    blob.writeInt ((int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, length));
    blob.write (text, textSize);

    if (terminated)
        blob.writeByte (0);

    return blob.getMemoryBlock();
}

// Hands the framed XML text (frameAsStateBlob) to checkStateBlob: mutations
// then work on the document's text and on its framing.
inline std::string checkStateXml (const void* data, size_t size, ReusedProcessor* reused = nullptr)
{
    const auto blob = frameAsStateBlob (data, size);
    return checkStateBlob (blob.getData(), blob.getSize(), reused);
}

// Makes the bytes the only user preset file of an emptied data folder. The
// processor lists it exactly when the reader accepts it with at least one
// assignment, with the reader's values; recalling it leaves the processor
// consistent and playing finite audio; saving the recalled sound and
// recalling that file gives the same parameters.
inline std::string checkUserPresetFile (const juce::File& dataFolder, const void* data, size_t size,
                                        ReusedProcessor* reused = nullptr)
{
    emptyFolder (dataFolder);
    const auto presetsFolder = dataFolder.getChildFile ("User Presets");
    presetsFolder.createDirectory();
    const auto file = presetsFolder.getChildFile ("Fuzzed.velmora");

    if (!file.replaceWithData (data, size))
        return "could not write the input file";

    juce::StringArray lines;
    presets::readTextFileLines (file, lines);
    presets::ParameterValues values;
    const bool accepted = presets::parseUserPresetLines (lines, values);

    for (const auto& [id, value] : values)
        if (id.isEmpty() || id != id.trim() || id.startsWithChar ('#') || id.containsChar ('='))
            return describe ("reader produced the ID '" + id + "'");

    CheckedProcessor checked (reused);

    if (checked.processor == nullptr)
        return checked.problem;

    auto* p = checked.processor;
    const size_t expectedListed = accepted && !values.empty() ? 1 : 0;

    if (p->getUserPresets().size() != expectedListed)
        return "listed " + std::to_string (p->getUserPresets().size()) + " presets, expected " +
               std::to_string (expectedListed);

    if (expectedListed == 0)
        return findInconsistency (*p);

    if (!sameValues (p->getUserPresets()[0].values, values))
        return "the listed preset holds other values than the reader gives";

    p->loadPreset (kUserPresetIndex);

    if (p->getCurrentPresetIndex() != kUserPresetIndex)
        return "recalling the preset did not select it";

    if (auto problem = findInconsistency (*p); !problem.empty())
        return "after recall: " + problem;

    if (!p->saveUserPreset ("Fuzzed"))
        return "saving the recalled sound failed";

    // Read the saved file back from the disk and recall it.
    const auto saved = normalisedValues (*p);
    p->loadUserPresets();

    if (p->getUserPresets().size() != 1)
        return "the saved preset is not listed";

    p->loadPreset (kUserPresetIndex);

    if (auto problem = compareParameters (saved, *p); !problem.empty())
        return "save and recall: " + problem;

    if (auto problem = findAudioProblem (*p); !problem.empty())
        return "audio after recall: " + problem;

    return {};
}

// Makes the bytes the favourites file of an emptied data folder that holds one
// user preset, "Alpha". The loaded ids are trimmed, prefixed and unique; every
// starred preset is listed among the favourites; saving keeps a subsequence
// of the ids and reading the saved file back gives exactly that list.
inline std::string checkFavoritesFile (const juce::File& dataFolder, const void* data, size_t size,
                                       ReusedProcessor* reused = nullptr)
{
    emptyFolder (dataFolder);
    dataFolder.getChildFile ("User Presets").createDirectory();
    dataFolder.getChildFile ("User Presets/Alpha.velmora")
        .replaceWithText ("VelmoraPreset 1\nop1_level=0.5\n");

    if (!dataFolder.getChildFile ("favorites.txt").replaceWithData (data, size))
        return "could not write the input file";

    CheckedProcessor checked (reused);

    if (checked.processor == nullptr)
        return checked.problem;

    auto* p = checked.processor;
    const auto loaded = p->getFavoriteIds();

    for (size_t i = 0; i < loaded.size(); ++i)
    {
        const auto& id = loaded[i];

        if (id.isEmpty() || id != id.trim() ||
            !(id.startsWith ("factory:") || id.startsWith ("user:")))
            return describe ("loaded the id '" + id + "'");

        for (size_t j = 0; j < i; ++j)
            if (loaded[j] == id)
                return describe ("loaded '" + id + "' twice");
    }

    if (auto problem = findInconsistency (*p); !problem.empty())
        return problem;

    // Every starred preset is in the favourites list. (The converse does not
    // hold: "factory:05" lists preset 5 without starring it, since stars
    // compare exact ids.)
    const auto indexes = p->getFavoriteIndices();

    for (int index = -1; index <= p->getNumPresets(); ++index)
        if (p->isFavorite (index) &&
            std::find (indexes.begin(), indexes.end(), index) == indexes.end())
            return "starred preset " + std::to_string (index) + " is not in the favourites list";

    p->saveFavorites();
    const auto kept = p->getFavoriteIds();
    size_t next = 0;

    for (const auto& id : kept)
    {
        while (next < loaded.size() && loaded[next] != id)
            ++next;

        if (next == loaded.size())
            return describe ("saving invented or reordered '" + id + "'");
    }

    p->loadFavorites();

    if (p->getFavoriteIds() != kept)
        return "the saved favourites read back differently";

    const bool wasFavourite = p->isFavorite (5);
    p->toggleFavorite (5);
    p->toggleFavorite (5);

    if (p->isFavorite (5) != wasFavourite)
        return "toggling twice changed the membership";

    return findInconsistency (*p);
}
} // namespace reliability
