// The "*" marker after a restored session (a host project, the standalone's next
// start): it compares the restored sound with the current preset's own values, so
// an edit saved with the session still shows, and an untouched preset shows none.

#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "support/SavedState.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>

using editortest::child;
using editortest::setPlain;

TEST (ModifiedMarkerAfterRestore, ShowsExactlyTheEditsTheSessionCarries)
{
    TempDataFolder dataFolder;
    editortest::writeUserPreset (dataFolder.presetsFolder(), "Alpha");

    const struct
    {
        const char* what;
        int preset; // -1: none recalled
        std::function<void (FmSynthAudioProcessor&)> edit;
        bool marked;
    } cases[] = {
        { "untouched factory preset", 20, [] (auto&) {}, false },
        { "factory preset, cutoff moved", 20,
          [] (auto& p) { setPlain (p, "filter_cutoff", 900.0f); }, true },
        { "factory preset, algorithm chosen", 5, [] (auto& p) { setPlain (p, "algorithm", 7.0f); },
          true },
        { "factory preset, only master and bend range moved", 20,
          [] (auto& p)
          {
              setPlain (p, "master", 0.3f);
              setPlain (p, "bend_range", 7.0f);
          },
          false },
        { "untouched user preset", 128, [] (auto&) {}, false },
        { "user preset, level moved", 128, [] (auto& p) { setPlain (p, "op1_level", 0.9f); },
          true },
        { "no preset, edited", -1, [] (auto& p) { setPlain (p, "filter_cutoff", 900.0f); }, false },
    };

    for (const auto& c : cases)
    {
        FmSynthAudioProcessor saved;
        if (c.preset >= 0)
            saved.loadPreset (c.preset);
        c.edit (saved);
        const auto session = savedStateOf (saved);

        FmSynthAudioProcessor restored;
        restored.setStateInformation (session.getData(), (int) session.getSize());
        EXPECT_EQ (restored.getCurrentPresetIndex(), c.preset) << c.what;
        EXPECT_EQ (restored.isCurrentPresetModified(), c.marked) << c.what;

        VelmoraEditorContent panel (restored);
        EXPECT_EQ (child<juce::Label> (panel, "modifiedIndicator")->isVisible(), c.marked)
            << c.what;

        // Recalling the preset again clears the marker, as always.
        if (c.preset >= 0)
        {
            restored.loadPreset (c.preset);
            EXPECT_FALSE (restored.isCurrentPresetModified()) << c.what;
        }
    }
}

TEST (ModifiedMarkerAfterRestore, NoUntouchedFactoryPresetShowsAsEdited)
{
    // The stored text of every value reads back close enough to the preset's own.
    TempDataFolder dataFolder;
    FmSynthAudioProcessor saved, restored;

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
    {
        saved.loadPreset (i);
        const auto session = savedStateOf (saved);
        restored.setStateInformation (session.getData(), (int) session.getSize());
        EXPECT_FALSE (restored.isCurrentPresetModified())
            << presets::kFactoryPresets[(size_t) i].name;
    }
}
