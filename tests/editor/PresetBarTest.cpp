// The preset bar without dialogs: the menu's items, recall from the menu, "<" and
// ">", the Delete button's state, the star and the "*" marker.

#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "PanelFixture.h"
#include "presets/FactoryPresets.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"

#include <memory>
#include <set>

using editortest::child;
using editortest::MenuLine;
using editortest::menuLines;
using editortest::pumpMessages;
using editortest::separator;
using editortest::setPlain;

namespace
{
// Checks the preset bar as part of the whole panel, comparing the menu line by line with a list
// built here from the factory groups. Starred presets come first, then the factory groups, then
// user presets; a starred preset appears in both places with the same id, its index plus one.
// Tests call open() first, since it builds the processor and the panel. A star set directly on the
// processor is put into the menu by rebuildPresetCombo(), while parameter edits and a recalled
// algorithm show after timerCallback().
const juce::String kDash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
const juce::String kStar = juce::String::fromUTF8 ("\xe2\x98\x85");
const juce::String kHollowStar = juce::String::fromUTF8 ("\xe2\x98\x86");

// One menu category, whose presets sit in two separate index ranges, so menu order is not index
// order.
struct Group
{
    const char* category;
    int firstStart, firstEnd;   // bank version 1, inclusive
    int secondStart, secondEnd; // bank version 2, inclusive
};

// The factory groups in menu order.
const Group kGroups[] = {
    { "Bass", 0, 9, 64, 73 },     { "Keys", 10, 19, 74, 83 },     { "Pads", 20, 29, 84, 93 },
    { "Leads", 30, 39, 94, 103 }, { "Plucks", 40, 47, 104, 111 }, { "Bells", 48, 55, 112, 119 },
    { "FX", 56, 63, 120, 127 },
};

// Finds the group whose ranges hold the index and builds its menu line: 64 falls in the second
// Bass range and gives id 65 with the category, the dash and the preset's name. An index in no
// range gives a default MenuLine.
MenuLine factoryLine (int index)
{
    for (const auto& g : kGroups)
        if ((index >= g.firstStart && index <= g.firstEnd) ||
            (index >= g.secondStart && index <= g.secondEnd))
            return { false, index + 1,
                     juce::String (g.category) + kDash +
                         presets::kFactoryPresets[(size_t) index].name };

    return {};
}

// Builds the full factory part of the menu. Within a group the second range follows the first
// directly: Bass lists 0 to 9, then 64 to 73.
std::vector<MenuLine> factoryBlock()
{
    std::vector<MenuLine> lines;

    for (const auto& g : kGroups)
    {
        // Separators go between groups, so seven groups have six.
        if (!lines.empty())
            lines.push_back (separator());

        for (int i = g.firstStart; i <= g.firstEnd; ++i)
            lines.push_back (factoryLine (i));
        for (int i = g.secondStart; i <= g.secondEnd; ++i)
            lines.push_back (factoryLine (i));
    }

    return lines;
}

// The helpers look the controls up in *panel on each call, so open() must have run; after a reopen
// they find the new panel's controls.
class PresetBarOnPanel : public editortest::PanelFixture
{
protected:
    juce::ComboBox& combo() { return *child<juce::ComboBox> (*panel, "presetCombo"); }
    juce::TextButton& button (const char* id) { return *child<juce::TextButton> (*panel, id); }
    juce::Label& marker() { return *child<juce::Label> (*panel, "modifiedIndicator"); }

    void click (const char* id)
    {
        button (id).triggerClick();
        pumpMessages (20);
    }
};
} // namespace

//==============================================================================
TEST_F (PresetBarOnPanel, MenuWithoutFavouritesOrUserPresetsHoldsTheSevenFactoryGroups)
{
    open();

    const auto lines = menuLines (combo());
    EXPECT_EQ (lines, factoryBlock());

    int items = 0, separators = 0;
    // 128 distinct ids from 1 to 128 over 128 items mean that each factory preset is listed
    // exactly once.
    std::set<int> ids;
    for (const auto& line : lines)
    {
        separators += line.separator ? 1 : 0;
        items += line.separator ? 0 : 1;
        if (!line.separator)
            ids.insert (line.id);
    }
    EXPECT_EQ (items, 128);
    EXPECT_EQ (separators, 6);
    EXPECT_EQ (*ids.begin(), 1);
    EXPECT_EQ (*ids.rbegin(), 128);
    EXPECT_EQ (ids.size(), 128u);

    // factoryBlock() takes its names from the preset table, so two lines are spelled out here to
    // check the text independently.
    EXPECT_EQ (lines.front().text, juce::String::fromUTF8 ("Bass \xe2\x80\x94 Sub Boom"));
    EXPECT_EQ (lines.back().text, juce::String::fromUTF8 ("FX \xe2\x80\x94 Impact"));
    EXPECT_EQ (combo().getSelectedId(), 0) << "a new processor has no current preset";
}

TEST_F (PresetBarOnPanel, StarredFactoryAndUserPresetsLeadTheMenu)
{
    open ({ "Alpha" });
    processor->toggleFavorite (12);
    processor->toggleFavorite (128);
    panel->loadPreset (128);
    panel->rebuildPresetCombo();

    std::vector<MenuLine> expected {
        { false, 13, kStar + " Keys" + kDash + "Jazz Organ" },
        { false, 129, kStar + " User" + kDash + "Alpha" },
        separator(),
    };
    for (const auto& line : factoryBlock())
        expected.push_back (line);
    // User presets follow the factory groups behind a separator; Alpha is listed here again,
    // without its star.
    expected.push_back (separator());
    expected.push_back ({ false, 129, "User" + kDash + "Alpha" });

    EXPECT_EQ (menuLines (combo()), expected);

    EXPECT_EQ (combo().getSelectedId(), 129);
    // Id 129 occurs twice in this menu, so the id alone cannot tell which entry is selected; the
    // index can.
    EXPECT_EQ (combo().getSelectedItemIndex(), 1) << "the favourites entry is the one selected";
    EXPECT_EQ (combo().getText(), kStar + " User" + kDash + "Alpha");
}

TEST_F (PresetBarOnPanel, ChoosingAMenuEntryRecallsItsPreset)
{
    open();
    processor->toggleFavorite (12);
    panel->rebuildPresetCombo();

    combo().setSelectedId (11, juce::sendNotificationSync);
    EXPECT_EQ (processor->getCurrentPresetIndex(), 10);

    // With preset 12 starred, row 0 has id 13, so choosing it recalls index 12 and not index 0.
    combo().setSelectedItemIndex (0, juce::sendNotificationSync); // the favourite entry
    EXPECT_EQ (processor->getCurrentPresetIndex(), 12);

    // The recalled algorithm reaches the diagram on the next tick.
    auto* diagram = child<AlgorithmDiagram> (*panel, "algorithmDiagram");
    panel->timerCallback();
    EXPECT_EQ (diagram->getAlgorithm(), (int) editortest::getPlain (*processor, "algorithm"));
}

TEST_F (PresetBarOnPanel, ArrowsStepInMenuOrderAndWrapRound)
{
    struct Case
    {
        const char* what;
        bool withUsers; // user presets Alpha (128) and Beta (129)
        int start;      // -1: no current preset
        const char* buttonId;
        int expected;
    };

    // Index 9 ends the first Bass range, so the next preset is 64; 73 ends Bass altogether, so the
    // next is 10, the start of Keys. The ends wrap round, with user presets coming after 127 when
    // there are any.
    const Case cases[] = {
        { "Reese Bass to Warehouse Sub", false, 9, "nextButton", 64 },
        { "Cold Bass to DX Rhodes", false, 73, "nextButton", 10 },
        { "Impact wraps to Sub Boom", false, 127, "nextButton", 0 },
        { "Impact to the first user preset", true, 127, "nextButton", 128 },
        { "Sub Boom wraps back to Impact", false, 0, "prevButton", 127 },
        { "Sub Boom back to the last user preset", true, 0, "prevButton", 129 },
        { "last user preset wraps to Sub Boom", true, 129, "nextButton", 0 },
        { "Warehouse Sub back to Reese Bass", false, 64, "prevButton", 9 },
        { "no current preset, forward", true, -1, "nextButton", 0 },
        { "no current preset, back", false, -1, "prevButton", 127 },
        { "no current preset, back, with users", true, -1, "prevButton", 129 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The panel goes before the processor it uses. The folder is emptied before open(),
        // because the library reads it when the processor is made; otherwise Alpha and Beta would
        // carry over into a case without users.
        panel.reset();
        processor.reset();
        dataFolder.presetsFolder().deleteRecursively();
        c.withUsers ? open ({ "Alpha", "Beta" }) : open();

        if (c.start >= 0)
            panel->loadPreset (c.start);

        click (c.buttonId);

        EXPECT_EQ (processor->getCurrentPresetIndex(), c.expected);
        EXPECT_EQ (combo().getSelectedId(), c.expected + 1);
    }
}

TEST_F (PresetBarOnPanel, DeleteIsEnabledOnlyForUserPresets)
{
    open ({ "Alpha" });

    struct Case
    {
        int current;
        bool enabled;
    };

    for (const auto c :
         { Case { -1, false }, Case { 5, false }, Case { 127, false }, Case { 128, true } })
    {
        // Clears what the case before left. The call goes to the processor and not the panel, so
        // the -1 case rebuilds the menu to bring the Delete button up to date.
        processor->setCurrentPresetIndex (-1);
        if (c.current >= 0)
            panel->loadPreset (c.current);
        else
            panel->rebuildPresetCombo();

        EXPECT_EQ (button ("deleteButton").isEnabled(), c.enabled) << c.current;
    }
}

TEST_F (PresetBarOnPanel, StarShowsAndTogglesTheCurrentPresetsFavourite)
{
    open();

    auto& star = button ("favoriteButton");
    auto starColour = [&star] { return star.findColour (juce::TextButton::textColourOffId); };

    EXPECT_FALSE (star.isEnabled()) << "no current preset";
    EXPECT_EQ (star.getButtonText(), kHollowStar);
    EXPECT_EQ (starColour(), palette::kHeading);
    EXPECT_EQ (star.getName(), "favoriteButton") << "the look-and-feel's larger font";

    panel->loadPreset (5);
    EXPECT_TRUE (star.isEnabled());
    EXPECT_EQ (star.getButtonText(), kHollowStar);
    EXPECT_EQ (starColour(), palette::kHeading);

    click ("favoriteButton");
    EXPECT_TRUE (processor->isFavorite (5));
    EXPECT_EQ (star.getButtonText(), kStar);
    EXPECT_EQ (starColour(), palette::kSelectedRing);
    // Ends the test here if the menu is too short, before entries 0 and 1 are read.
    ASSERT_GE (menuLines (combo()).size(), 2u);
    EXPECT_EQ (menuLines (combo())[0],
               (MenuLine { false, 6, kStar + " Bass" + kDash + "Dub Sub" }));
    EXPECT_TRUE (menuLines (combo())[1].separator);

    click ("favoriteButton");
    EXPECT_FALSE (processor->isFavorite (5));
    EXPECT_EQ (star.getButtonText(), kHollowStar);
    EXPECT_EQ (starColour(), palette::kHeading);
    EXPECT_EQ (menuLines (combo()), factoryBlock());
}

TEST_F (PresetBarOnPanel, StarStaysAsItWasWhenItCannotBeWritten)
{
    // The favourites file's name taken by a folder after it was read: the
    // write fails, for root too.
    open();
    ASSERT_TRUE (FmSynthAudioProcessor::getFavoritesFile().createDirectory().wasOk());
    auto& star = button ("favoriteButton");
    panel->loadPreset (5);

    click ("favoriteButton");
    // A star that could not be saved must not stay on in memory either, or the bar would show a
    // favourite that the disk does not hold.
    EXPECT_FALSE (processor->isFavorite (5));
    EXPECT_EQ (star.getButtonText(), kHollowStar);
    EXPECT_EQ (star.findColour (juce::TextButton::textColourOffId), palette::kHeading);
    EXPECT_EQ (menuLines (combo()), factoryBlock()) << "no favourite listed in the menu";
}

TEST_F (PresetBarOnPanel, MarkerShowsEditsWithinOneTick)
{
    open();

    struct Case
    {
        const char* id;
        float value;
        bool marks;
    };

    const Case cases[] = {
        { "op2_level", 0.123f, true },
        { "filter_cutoff", 900.0f, true },
        { "macro_space", 0.9f, true },
        { "master", 0.3f, false }, // belongs to the player, not to the sound
        { "bend_range", 7.0f, false },
    };

    for (const auto& c : cases)
    {
        // The recall hides the marker left by the case before, so each edit is judged alone.
        panel->loadPreset (20);
        EXPECT_FALSE (marker().isVisible()) << "hidden after a recall";

        setPlain (*processor, c.id, c.value);
        panel->timerCallback();
        EXPECT_EQ (marker().isVisible(), c.marks) << c.id;
    }
}

TEST_F (PresetBarOnPanel, StarToggleKeepsUnsavedEdits)
{
    open();
    panel->loadPreset (5);
    setPlain (*processor, "op1_level", 0.111f);
    setPlain (*processor, "filter_cutoff", 1234.0f);
    // A snapshot with both edits in it. Starring gives preset 5 a second menu entry; if updating
    // the menu selected that entry as a user's choice, the preset would be recalled and the values
    // would differ.
    const auto edited = editortest::parameterValues (*processor);

    click ("favoriteButton");
    pumpMessages (100); // a posted menu change would arrive here and reload the preset

    EXPECT_TRUE (
        editortest::changedParameters (edited, editortest::parameterValues (*processor)).empty());
    EXPECT_EQ (processor->getCurrentPresetIndex(), 5);
    panel->timerCallback();
    EXPECT_TRUE (marker().isVisible()) << "the edits are still unsaved";

    // Removing the star takes the favourites entry away again, which must not recall the preset
    // either.
    click ("favoriteButton");
    pumpMessages (100);
    EXPECT_TRUE (
        editortest::changedParameters (edited, editortest::parameterValues (*processor)).empty());
}

TEST_F (PresetBarOnPanel, NoCurrentPresetShowsAPlaceholderInTheMenu)
{
    open ({ "Alpha" });
    EXPECT_EQ (combo().getSelectedId(), 0);
    EXPECT_EQ (combo().getTextWhenNothingSelected(), "No preset");

    panel->loadPreset (128);
    EXPECT_EQ (combo().getText(), "User" + kDash + "Alpha");

    // Deleting the current preset leaves none current: the placeholder again.
    ASSERT_TRUE (processor->deleteUserPreset (128));
    // The delete went straight to the processor, so the menu has to be rebuilt.
    panel->rebuildPresetCombo();
    EXPECT_EQ (combo().getSelectedId(), 0);
    // getText() covers a chosen item; the placeholder is drawn in its place and is not part of the
    // text.
    EXPECT_EQ (combo().getText(), "");
}
