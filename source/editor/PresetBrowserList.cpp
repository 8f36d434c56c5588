/*
 * Presents a vector of preset indexes as list rows: a row number is a position in shown, while the
 * cursor methods and the callbacks speak in preset indexes. The cursor is not stored here; it is
 * the list box's selected row, looked up in shown. Selection made by code goes through
 * setCursorPreset, which raises settingCursor so that selectedRowsChanged stays quiet. Names,
 * categories, stars and the current preset are looked up while painting, so a change in those
 * needs a repaint, not a new vector.
 */
#include "editor/PresetBrowserList.h"

#include "editor/PresetFilter.h"
#include "style/Fonts.h"
#include "style/Palette.h"

#include <algorithm>

PresetBrowserList::PresetBrowserList (presets::PresetLibrary& presetLibrary)
    : library (presetLibrary)
    , listBox (kRowHeight)
{
    setComponentID ("browserList");
    listBox.setModel (this);
    addAndMakeVisible (listBox);
}

void PresetBrowserList::resized()
{
    listBox.setBounds (getLocalBounds());
}

int PresetBrowserList::rowOf (int index) const
{
    const auto found = std::find (shown.begin(), shown.end(), index);
    return found == shown.end() ? -1 : (int) (found - shown.begin());
}

void PresetBrowserList::setPresets (std::vector<int> indexes)
{
    // Read before shown is replaced, because the selected row only has meaning in the old vector.
    // With { 3, 5, 8 } and row 1 selected the cursor is preset 5; after a change to { 5, 8 } the
    // same row would wrongly give 8, whereas rowOf (5) finds row 0.
    const int cursor = getCursorPreset();
    shown = std::move (indexes);
    listBox.updateContent();

    int row = rowOf (cursor);

    if (row < 0)
        row = rowOf (library.getCurrentPresetIndex());

    if (row < 0 && !shown.empty())
        row = 0;

    setCursorPreset (row >= 0 ? shown[(size_t) row] : -1);
    // The selected row number can be the same as before while the preset in it differs, so the
    // rows are redrawn regardless.
    listBox.repaint();
}

void PresetBrowserList::setCursorPreset (int index)
{
    // Selecting or deselecting a row calls selectedRowsChanged before it returns. The flag keeps
    // that from being reported as a move by the user, and the setter restores it on the early
    // return too.
    const juce::ScopedValueSetter<bool> quiet (settingCursor, true);
    const int row = rowOf (index);

    if (row < 0)
    {
        listBox.deselectAllRows();
        return;
    }

    listBox.selectRow (row);
    listBox.scrollToEnsureRowIsOnscreen (row);
}

int PresetBrowserList::getCursorPreset() const
{
    const int row = listBox.getSelectedRow();
    return row >= 0 && row < (int) shown.size() ? shown[(size_t) row] : -1;
}

void PresetBrowserList::moveCursor (int rows)
{
    if (shown.empty())
        return;

    const int row = listBox.getSelectedRow();
    const int last = (int) shown.size() - 1;
    // With 5 rows, last is 4: from row 3 a move of +10 stops at 4. With no cursor, +1 gives row 0
    // and -1 gives row 4.
    const int target = row < 0 ? (rows > 0 ? 0 : last) : juce::jlimit (0, last, row + rows);
    setCursorPreset (shown[(size_t) target]);

    // setCursorPreset is silent, so the move is reported here. This also runs when the cursor was
    // already at the end and stayed there.
    if (onCursorMoved)
        onCursorMoved (shown[(size_t) target]);
}

int PresetBrowserList::getNumRows()
{
    return (int) shown.size();
}

void PresetBrowserList::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                          bool selected)
{
    // A list box may ask for rows past the last one to fill its height.
    if (row < 0 || row >= (int) shown.size())
        return;

    const int index = shown[(size_t) row];
    const bool current = index == library.getCurrentPresetIndex();
    const bool starred = library.isFavorite (index);

    if (selected)
        BrowserListBox::paintPresetRowHighlight (g, width, height);

    g.setFont (velmoraFont (16.0f));
    g.setColour (starred ? palette::kSelectedRing : palette::kHeading.withAlpha (0.7f));
    g.drawText (starred ? palette::kStarFilled : palette::kStarOutline, 0, 0, kStarWidth, height,
                juce::Justification::centred, false);

    // For a width of 300 the name gets 300 - 28 - 70 - 8 = 194 pixels and ends at 222, two pixels
    // before the category at 224.
    const int categoryWidth = 70;
    g.setFont (velmoraFont (13.0f, current));
    g.setColour (current ? palette::kAccent : palette::kValueText);
    g.drawText (PresetFilter::nameOf (library, index), kStarWidth, 0,
                width - kStarWidth - categoryWidth - 8, height, juce::Justification::centredLeft,
                true);

    g.setFont (velmoraFont (11.0f));
    g.setColour (palette::kLabelText);
    g.drawText (PresetFilter::categoryOf (library, index), width - categoryWidth - 6, 0,
                categoryWidth, height, juce::Justification::centredRight, true);
}

void PresetBrowserList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (row < 0 || row >= (int) shown.size())
        return;

    const int index = shown[(size_t) row];

    // The same width the star is drawn in. A click there never recalls the preset, even with no
    // onStarClicked set.
    if (e.x < kStarWidth)
    {
        if (onStarClicked)
            onStarClicked (index);
    }
    else if (onRecall)
    {
        onRecall (index);
    }
}

void PresetBrowserList::selectedRowsChanged (int lastRowSelected)
{
    // Lets through only changes the list box makes itself, such as a click; a cleared selection
    // arrives as -1 and is dropped.
    if (!settingCursor && onCursorMoved && lastRowSelected >= 0 &&
        lastRowSelected < (int) shown.size())
        onCursorMoved (shown[(size_t) lastRowSelected]);
}
