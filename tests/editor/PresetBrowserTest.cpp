// The preset browser on the panel: its category column and search filter, the
// keys, recall through it as one undo step, the stars in its list, the current
// preset kept in view, how the preset bar opens it, and "more like this".

#include "editor/PresetFilter.h"
#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "PanelFixture.h"
#include "presets/FactoryPresets.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"
#include "support/TimbreCacheWait.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>

using editortest::child;
using editortest::pumpMessages;

namespace
{
// Gives the tests short ways to the panel's browser and the processor's library. In these tests
// the 128 factory presets have indices 0 to 127 and user presets follow in sorted order, so with
// "Alpha" and "Organ Sketch" on disk those two are 128 and 129.
class PresetBrowserOnPanel : public editortest::PanelFixture
{
protected:
    PresetBrowser& browser() { return panel->getPresetBrowser(); }
    presets::PresetLibrary& library() { return processor->getPresetLibrary(); }

    // Returned by value, so a list or size taken before an action can be compared with the one
    // after it.
    std::vector<int> shown() { return browser().getList().getPresets(); }

    static juce::KeyPress key (int code) { return juce::KeyPress (code); }
    // The character is passed as the key code and also as the text character, because a text field
    // inserts the latter.
    static juce::KeyPress typed (char c) { return juce::KeyPress (c, {}, (juce::juce_wchar) c); }

    // A click (press and release) at x of a row of a list box, as the row's own
    // component receives it.
    static void clickRow (juce::ListBox& box, int row, int x)
    {
        auto* content = box.getViewport()->getViewedComponent();
        // The point is the middle of the row in the coordinates of the scrolled content, so row 2
        // is hit at two and a half row heights whatever the scroll position.
        auto* rowComponent =
            content->getComponentAt (x, row * box.getRowHeight() + box.getRowHeight() / 2);
        // getComponentAt gives null outside the content and the content itself where no row lies,
        // so both mean that the row has no component to click. A failed ASSERT leaves only this
        // helper and the calling test goes on.
        ASSERT_TRUE (rowComponent != nullptr && rowComponent != content)
            << "row " << row << " is not on screen";
        // The point is now relative to the row's component: x is carried over and y is half the
        // row's height.
        const juce::Point<float> p ((float) x, (float) rowComponent->getHeight() / 2.0f);
        rowComponent->mouseDown (widgettest::mouseAt (*rowComponent, p));
        rowComponent->mouseUp (widgettest::mouseAt (*rowComponent, p));
    }
};
} // namespace

TEST (PresetFilter, CategoriesAreTheBanksSevenThenUserFavouritesAndAll)
{
    // The comparison covers order as well as spelling, so moving a category fails here too.
    const juce::StringArray expected { "Bass",  "Keys", "Pads", "Leads",      "Plucks",
                                       "Bells", "FX",   "User", "Favourites", "All" };
    EXPECT_EQ (PresetFilter::categories(), expected);
}

TEST_F (PresetBrowserOnPanel, FilterMatchesCategoryAndEveryWordOfTheSearchInNameOrCategory)
{
    open ({ "Alpha", "Organ Sketch" });
    // One factory and one user favourite, so the Favourites cases show that both kinds are found.
    library().toggleFavorite (5);
    library().toggleFavorite (129);

    struct Case
    {
        const char* category;
        const char* search;
        std::vector<int> expected; // empty with count set: only the count is checked
        size_t count;
    };

    // A search word may be part of a longer one ("alp" finds "Alpha"), and all words must be
    // found, in either order. "bell" finds 17 presets but "bells" only 16, because "Bell Piano"
    // has no "bells" in its name or category. Category and search must both hold, so "bass" within
    // Pads finds nothing.
    const Case cases[] = {
        { "All", "", {}, 130 },
        { "Bass", "", {}, 20 },
        { "Plucks", "", {}, 16 },
        { "User", "", { 128, 129 }, 2 },
        { "Favourites", "", { 5, 129 }, 2 },
        // Case does not matter; the words may come from the name or the category.
        { "All", "ORGAN", { 12, 19, 77, 129 }, 4 },
        { "Keys", "organ", { 12, 19, 77 }, 3 },
        { "All", "bass pluck", { 44 }, 1 },
        { "All", "pluck bass", { 44 }, 1 },
        { "All", "  bell   ", {}, 17 }, // the sixteen Bells and "Bell Piano"
        { "All", "bells", {}, 16 },
        { "All", "user", { 128, 129 }, 2 },
        { "All", "alp", { 128 }, 1 },
        { "Pads", "bass", {}, 0 },
        { "Favourites", "dub", { 5 }, 1 },
        { "All", "no such sound", {}, 0 },
    };

    for (const auto& c : cases)
    {
        const auto found = PresetFilter::matching (library(), c.category, c.search);
        // The count is checked for each case, so the searches that should find nothing are fully
        // tested by a count of 0.
        EXPECT_EQ (found.size(), c.count) << c.category << " / '" << c.search << "'";

        // An empty list here means that the indices are not spelled out. Where they are given,
        // their order is compared too.
        if (!c.expected.empty())
        {
            EXPECT_EQ (found, c.expected) << c.category << " / '" << c.search << "'";
        }
    }

    // The browser lists what the filter finds, in menu order.
    browser().setCategory ("Bells");
    browser().setSearchText ("bell");
    EXPECT_EQ (shown(), PresetFilter::matching (library(), "Bells", "bell"));
    EXPECT_EQ (shown().front(), 48);
    // The Bells are not one block of indices: sixteen presets are spread between 48 and 119.
    EXPECT_EQ (shown().back(), 119);
}

TEST_F (PresetBrowserOnPanel, KeysMoveTheCursorRecallCloseAndTypeIntoTheSearch)
{
    open();
    panel->togglePresetBrowser();
    ASSERT_TRUE (browser().isVisible());

    // Three rows are enough to reach both ends of the list within a few steps.
    browser().setSearchText ("organ");
    ASSERT_EQ (shown(), (std::vector<int> { 12, 19, 77 }));
    EXPECT_EQ (browser().getList().getCursorPreset(), 12) << "no current preset: the top";

    struct Step
    {
        juce::KeyPress key;
        int cursor;  // after the key
        int current; // the processor's current preset after the key
    };

    // The list is 12, 19, 77. Down goes from 12 to 19 to 77 and then stays there; Up stops at 12
    // in the same way. A page is longer than three rows, so Page Down goes from 12 straight to 77.
    // Only Return changes the current preset: after the first Return it stays 77 while the cursor
    // moves up to 12, until the last Return recalls 12.
    const Step steps[] = {
        { key (juce::KeyPress::downKey), 19, -1 },   { key (juce::KeyPress::downKey), 77, -1 },
        { key (juce::KeyPress::downKey), 77, -1 },   { key (juce::KeyPress::returnKey), 77, 77 },
        { key (juce::KeyPress::upKey), 19, 77 },     { key (juce::KeyPress::upKey), 12, 77 },
        { key (juce::KeyPress::upKey), 12, 77 },     { key (juce::KeyPress::pageDownKey), 77, 77 },
        { key (juce::KeyPress::returnKey), 77, 77 }, { key (juce::KeyPress::pageUpKey), 12, 77 },
        { key (juce::KeyPress::returnKey), 12, 12 },
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        // The key counts as handled even at an end of the list, where the cursor can't move.
        EXPECT_TRUE (browser().handleKey (steps[i].key)) << "step " << i;
        EXPECT_EQ (browser().getList().getCursorPreset(), steps[i].cursor) << "step " << i;
        EXPECT_EQ (processor->getCurrentPresetIndex(), steps[i].current) << "step " << i;
    }

    // Typed characters go into the search field and filter at once.
    browser().setSearchText ({});
    EXPECT_TRUE (browser().handleKey (typed ('j')));
    EXPECT_TRUE (browser().handleKey (typed ('A')));
    // The field keeps the case as typed, while the filter ignores it: "jA" still finds Jazz Organ.
    EXPECT_EQ (browser().getSearchField().getText(), "jA");
    EXPECT_EQ (shown(), (std::vector<int> { 12 })) << "Jazz Organ";

    // Keys with Ctrl are the panel's (undo); Escape closes.
    EXPECT_FALSE (
        browser().handleKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 'z')));
    EXPECT_TRUE (browser().handleKey (key (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (browser().isVisible());
}

TEST_F (PresetBrowserOnPanel, ARecallThroughTheBrowserIsOneUndoStepLikeTheMenus)
{
    open();
    panel->loadPreset (0);
    editortest::setPlain (*processor, "filter_cutoff", 900.0f); // an edit of Sub Boom
    pumpMessages (20);
    // Taken after the edit, so it holds the changed cutoff and not the stored sound of preset 0.
    // The undo below must return to exactly these values.
    const auto edited = editortest::parameterValues (*processor);

    panel->togglePresetBrowser();
    browser().setSearchText ("warm pad");
    ASSERT_EQ (shown(), (std::vector<int> { 20 }));
    // x = 100 lies on the name. A click in the star column at the left would toggle the favourite
    // instead.
    clickRow (browser().getList().getListBox(), 0, 100);
    pumpMessages (20);

    EXPECT_EQ (processor->getCurrentPresetIndex(), 20);
    EXPECT_NE (editortest::parameterValues (*processor), edited);
    EXPECT_FALSE (processor->isCurrentPresetModified());
    // The box's item ids are the preset index plus one, since a JUCE combo box uses id 0 for no
    // selection: preset 20 has id 21.
    EXPECT_EQ (child<juce::ComboBox> (*panel, "presetCombo")->getSelectedId(), 21)
        << "the bar follows a recall from the browser";

    panel->undoEdit();
    EXPECT_EQ (processor->getCurrentPresetIndex(), 0);
    EXPECT_EQ (editortest::parameterValues (*processor), edited)
        << "one undo brings back the edited sound as it was";
    // The modified mark has to come back too, because the restored sound differs from the stored
    // preset 0.
    EXPECT_TRUE (processor->isCurrentPresetModified());

    panel->redoEdit();
    EXPECT_EQ (processor->getCurrentPresetIndex(), 20);

    // The browser follows the undo on its next tick: the cursor on the current preset.
    panel->undoEdit();
    // With "warm pad" still in the search only preset 20 would be listed, and the cursor could not
    // stand on preset 0.
    browser().setSearchText ({});
    pumpMessages (250);
    EXPECT_EQ (browser().getList().getCursorPreset(), 0);
}

TEST_F (PresetBrowserOnPanel, TheStarInARowTogglesTheFavouriteWithoutRecalling)
{
    open ({ "Alpha" });
    panel->loadPreset (3);
    panel->togglePresetBrowser();
    browser().setCategory ("Bass");
    const int row = browser().getList().rowOf (3);
    ASSERT_GE (row, 0);

    // Half the star column's width is the middle of the star.
    clickRow (browser().getList().getListBox(), row, PresetBrowserList::kStarWidth / 2);
    EXPECT_TRUE (processor->isFavorite (3));
    EXPECT_EQ (processor->getCurrentPresetIndex(), 3) << "a star is not a recall";
    EXPECT_EQ (child<juce::TextButton> (*panel, "favoriteButton")->getButtonText(),
               palette::kStarFilled)
        << "the bar's star follows";

    // In Favourites, taking the star away takes the row away.
    browser().setCategory ("Favourites");
    // Preset 3 is already a favourite, so the list now holds one factory and one user preset, in
    // index order.
    browser().toggleFavorite (128);
    EXPECT_EQ (shown(), (std::vector<int> { 3, 128 }));
    // Row 0 is preset 3, the lower of the two indices.
    clickRow (browser().getList().getListBox(), 0, PresetBrowserList::kStarWidth / 2);
    EXPECT_FALSE (processor->isFavorite (3));
    EXPECT_EQ (shown(), (std::vector<int> { 128 }));

    // A star set elsewhere (the bar) shows on the browser's next tick.
    panel->loadPreset (10);
    // This goes through the panel and not the browser, so the open list has to notice the change
    // by itself.
    panel->toggleCurrentFavorite();
    pumpMessages (250);
    EXPECT_EQ (shown(), (std::vector<int> { 10, 128 }));
}

TEST_F (PresetBrowserOnPanel, TheCurrentPresetIsUnderTheCursorAndInView)
{
    open();
    auto& box = browser().getList().getListBox();

    // The last row, a middle one, the first and then one far down: the list has to scroll both up
    // and down to follow.
    for (int index : { 127, 63, 0, 101 })
    {
        panel->loadPreset (index);
        panel->togglePresetBrowser();
        ASSERT_TRUE (browser().isVisible());
        EXPECT_EQ (browser().getList().getCursorPreset(), index);

        const int row = browser().getList().rowOf (index);
        const int top = box.getViewport()->getViewPositionY();
        // Together the two checks ask for the whole row: its top edge not above the view and its
        // bottom edge not below it.
        EXPECT_GE (row * PresetBrowserList::kRowHeight, top) << index;
        EXPECT_LE ((row + 1) * PresetBrowserList::kRowHeight,
                   top + box.getViewport()->getViewHeight())
            << index;

        // Closed again, so that the next round tests a fresh opening and the toggle does not close
        // the browser instead.
        panel->togglePresetBrowser();
        EXPECT_FALSE (browser().isVisible());
    }
}

TEST_F (PresetBrowserOnPanel, BrowseAndAClickOnThePresetNameOpenIt)
{
    open();
    auto* box = child<PresetNameBox> (*panel, "presetCombo");
    ASSERT_NE (box, nullptr);

    struct Case
    {
        int x;
        bool onName;
    };

    // The box is 330 x 26: the last 26 pixels are the arrow.
    for (const auto& c : { Case { 0, true }, Case { 200, true }, Case { 303, true },
                           Case { 304, false }, Case { 329, false }, Case { -1, false } })
        EXPECT_EQ (box->isOnName ({ c.x, 13 }), c.onName) << c.x;

    // 330 - 26 = 304, so x = 303 is the last pixel of the name and 304 the first of the arrow.
    // This click at x = 100 is therefore on the name.
    box->mouseDown (widgettest::mouseAt (*box, { 100.0f, 13.0f }));
    box->mouseUp (widgettest::mouseAt (*box, { 100.0f, 13.0f }));
    EXPECT_TRUE (browser().isVisible());
    // A click on the name must open the browser in place of the combo box's own menu.
    EXPECT_FALSE (box->isPopupActive());

    // triggerClick only posts the click, so messages must be pumped before its effect can be
    // checked.
    child<juce::TextButton> (*panel, "browseButton")->triggerClick();
    pumpMessages (20);
    EXPECT_FALSE (browser().isVisible()) << "Browse closes what it opened";

    child<juce::TextButton> (*panel, "browseButton")->triggerClick();
    pumpMessages (20);
    EXPECT_TRUE (browser().isVisible());
    child<juce::TextButton> (*panel, "browseButton")->triggerClick();
    pumpMessages (20);
}

TEST_F (PresetBrowserOnPanel, MoreLikeThisListsEightNeighboursOfTheCursorsPreset)
{
    open();
    panel->loadPreset (48); // FM Bell
    panel->togglePresetBrowser();

    // A reference to the live list, so the checks after the cursor moves see its new contents.
    const auto& similar = browser().getSimilarList();
    EXPECT_EQ (similar.getReference(), 48);
    ASSERT_EQ (similar.getNeighbours().size(), (size_t) PresetBrowser::kNumSimilar);

    for (size_t i = 0; i < similar.getNeighbours().size(); ++i)
    {
        EXPECT_NE (similar.getNeighbours()[i].index, 48);
        // The first neighbour has none before it to compare with. Equal distances are allowed.
        if (i > 0)
        {
            EXPECT_GE (similar.getNeighbours()[i].distance,
                       similar.getNeighbours()[i - 1].distance);
        }
    }

    // The cursor leads: moving it shows the neighbours of the preset under it.
    browser().handleKey (juce::KeyPress (juce::KeyPress::downKey));
    const int cursor = browser().getList().getCursorPreset();
    EXPECT_NE (cursor, 48);
    EXPECT_EQ (similar.getReference(), cursor);

    // A click on a neighbour recalls it.
    const int first = similar.getNeighbours().front().index;
    // The first neighbour's index was read before the click, because the recall may move the
    // cursor and with it refill this list.
    clickRow (browser().getSimilarList().getListBox(), 0, 40);
    EXPECT_EQ (processor->getCurrentPresetIndex(), first);
}

TEST_F (PresetBrowserOnPanel, UserPresetsAreMeasuredWhenFirstListedOrSavedAndJoinTheNeighbours)
{
    open ({ "Listed" });
    auto& cache = browser().getTimbreCache();
    // A copy of the file, which still names "Listed" after the save below moves that preset to
    // another index.
    const auto listed = library().getUserPresets().front().file;
    // Measuring goes on outside the calls that start it, so the cache must be idle before its
    // contents are checked.
    const auto waitForCache = [&cache] { ASSERT_TRUE (timbretest::waitUntilIdle (cache)); };

    EXPECT_FALSE (cache.find (listed).has_value()) << "nothing is measured before it is listed";

    panel->togglePresetBrowser();
    waitForCache();
    EXPECT_TRUE (cache.find (listed).has_value());
    panel->togglePresetBrowser();

    // Saved with the browser closed: a copy of Glass Keys, measured at once.
    panel->loadPreset (16);
    panel->saveUserPresetWithName ("Keys Copy");
    const int copy = processor->getCurrentPresetIndex();
    ASSERT_EQ (copy, 128) << "Keys Copy sorts before Listed";
    waitForCache();
    // Index 128 is the first user preset, so the copy is at position 0 of the user list.
    EXPECT_TRUE (cache.find (library().getUserPresets()[0].file).has_value());

    // Opened on the copy, its neighbours start with the preset it copies.
    panel->togglePresetBrowser();
    const auto& similar = browser().getSimilarList();
    EXPECT_EQ (similar.getReference(), copy);
    ASSERT_FALSE (similar.getNeighbours().empty());
    // The copy has the same sound as preset 16, so nothing can be nearer to it.
    EXPECT_EQ (similar.getNeighbours().front().index, 16);
}

TEST_F (PresetBrowserOnPanel, APresetAnotherInstanceSavesJoinsTheOpenList)
{
    open ({ "Listed" });
    panel->togglePresetBrowser();
    const auto before = shown().size();

    {
        // The second processor is gone before the waiting starts, so the open list can only learn
        // of the preset from the shared folder.
        FmSynthAudioProcessor other; // on the same data folder
        ASSERT_TRUE (other.saveUserPreset ("Amber"));
    }

    // Waits up to 30 x 100 ms, about three seconds, and stops as soon as the list changes size.
    for (int i = 0; i < 30 && shown().size() == before; ++i)
        editortest::pumpMessages (100);

    EXPECT_EQ (shown().size(), before + 1);
    // "Amber" sorts before "Listed", so it is the first user preset although it was saved later.
    EXPECT_EQ (library().getUserPresets().front().name, "Amber");
}
