// The preset bar on its own, over a preset library and a recall callback, with no
// panel: its layout inside its bounds, and that every recall it makes goes
// through the callback while stars and the menu come from the library.

#include "editor/PresetBar.h"

#include "EditorTestSupport.h"
#include "style/VelmoraLookAndFeel.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <algorithm>
#include <vector>

using editortest::child;
using editortest::menuLines;

namespace
{
// Runs a PresetBar in a plain parent component, with the test standing in for the panel: the
// recall callback notes the index and then loads the preset from the library. Button and menu
// actions can thus be checked by the indexes in recalled and the count in soundChanges. Starring
// bypasses the callback and goes to the library. Menu ids are the preset index plus one, since a
// JUCE combo box keeps id 0 for nothing selected.
class PresetBarAlone : public testing::Test
{
protected:
    PresetBarAlone()
    {
        owner.setSize (1024, 1146);
        owner.setLookAndFeel (&lookAndFeel);
        owner.addAndMakeVisible (bar);
        bar.sendLookAndFeelChange();
        bar.setBounds (PresetBar::kX, PresetBar::kY, PresetBar::kWidth, PresetBar::kHeight);
        bar.onSoundChanged = [this] { ++soundChanges; };
        bar.rebuildPresetCombo();
    }

    // The look-and-feel is detached while it still exists, as JUCE requires.
    ~PresetBarAlone() override { owner.setLookAndFeel (nullptr); }

    juce::TextButton& button (const char* id) { return *child<juce::TextButton> (bar, id); }
    juce::ComboBox& combo() { return *child<juce::ComboBox> (bar, "presetCombo"); }

    TempDataFolder dataFolder;
    FmSynthAudioProcessor processor;
    presets::PresetLibrary& library = processor.getPresetLibrary();
    VelmoraLookAndFeel lookAndFeel;
    juce::Component owner;
    std::vector<int> recalled;
    int soundChanges = 0;
    // Declared last, so that the library, look-and-feel, owner and recalled list it is given or
    // its callback uses are built before it and destroyed after it.
    PresetBar bar { library,
                    [this] (int index)
                    {
                        recalled.push_back (index);
                        library.loadPreset (index);
                    },
                    lookAndFeel, owner };
};
} // namespace

TEST_F (PresetBarAlone, ControlsLieInsideTheBarWithoutOverlapAndClicksPassBetweenThem)
{
    const char* ids[] = { "presetLabel",  "prevButton",        "presetCombo",
                          "nextButton",   "favoriteButton",    "saveButton",
                          "deleteButton", "modifiedIndicator", "browseButton" };

    EXPECT_EQ (bar.getComponentID(), "presetBar");
    // The count makes sure that a control added to the bar is also listed in ids and so checked
    // below.
    EXPECT_EQ (bar.getNumChildComponents(), (int) std::size (ids));

    for (size_t i = 0; i < std::size (ids); ++i)
    {
        auto* c = bar.findChildWithID (ids[i]);
        ASSERT_NE (c, nullptr) << ids[i];
        EXPECT_TRUE (bar.getLocalBounds().contains (c->getBounds())) << ids[i];

        for (size_t j = i + 1; j < std::size (ids); ++j)
            EXPECT_FALSE (c->getBounds().intersects (bar.findChildWithID (ids[j])->getBounds()))
                << ids[i] << " overlaps " << ids[j];
    }

    // Both start at the opposite of the expected value, so a call that left them untouched would
    // fail. With false for the bar itself, a click in a gap reaches what lies behind it.
    bool clicksSelf = true, clicksChildren = false;
    bar.getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
    EXPECT_TRUE (clicksChildren);
}

TEST_F (PresetBarAlone, RecallsGoThroughTheCallbackAndTheStarThroughTheLibrary)
{
    EXPECT_FALSE (button ("favoriteButton").isEnabled()) << "no preset yet";

    button ("nextButton").triggerClick();
    editortest::pumpMessages (20);
    ASSERT_EQ (recalled, std::vector<int> { 0 }) << "from no preset, > goes to the menu's first";
    EXPECT_EQ (soundChanges, 1);
    EXPECT_EQ (combo().getSelectedId(), 1);

    // Id 6 is index 5; the synchronous notification makes the recall happen before the next line.
    combo().setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (recalled, (std::vector<int> { 0, 5 }));
    EXPECT_EQ (soundChanges, 2);

    // Out-of-range indexes never reach the callback.
    bar.loadPreset (-1);
    // getNumPresets() is one past the last valid index.
    bar.loadPreset (library.getNumPresets());
    EXPECT_EQ (recalled.size(), 2u);

    ASSERT_FALSE (library.isFavorite (5));
    button ("favoriteButton").triggerClick();
    editortest::pumpMessages (20);
    EXPECT_TRUE (library.isFavorite (5));
    ASSERT_FALSE (menuLines (combo()).empty());
    EXPECT_EQ (menuLines (combo()).front().id, 6) << "the starred preset leads the menu";
    EXPECT_EQ (recalled.size(), 2u) << "starring recalls nothing";
}

TEST_F (PresetBarAlone, TheMenuShowsWhatAnotherInstanceWroteWhenItIsPressed)
{
    // A second processor shares the data folder, so its writes reach the disk while this bar's
    // menu stays as it was. Its user preset takes index 128, after the factory presets, hence id
    // 129.
    FmSynthAudioProcessor other;
    ASSERT_TRUE (other.saveUserPreset ("Elsewhere"));
    other.toggleFavorite (3);

    const auto hasItem = [this] (int id)
    {
        const auto lines = menuLines (combo());
        return std::any_of (lines.begin(), lines.end(),
                            [id] (const editortest::MenuLine& l) { return l.id == id; });
    };

    ASSERT_FALSE (hasItem (129)) << "the menu was built before the other instance saved";

    // The press on the menu is handed to the bar itself, whose mouseDown() brings the menu up to
    // date.
    bar.mouseDown (widgettest::mouseAt (combo(), { 5.0f, 5.0f }));
    EXPECT_TRUE (hasItem (129)) << "the other instance's preset";
    ASSERT_FALSE (menuLines (combo()).empty());
    EXPECT_EQ (menuLines (combo()).front().id, 4) << "the other instance's star leads the menu";
}
