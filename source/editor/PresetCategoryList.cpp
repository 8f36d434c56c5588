/*
 * Shows the category names as rows, with the list box's selected row as the only record of the
 * choice: setCategory moves it and getCategory reads it back. The choice is reported from the
 * click handler, not from a change of selection, which is why setCategory stays silent.
 */
#include "editor/PresetCategoryList.h"

#include "editor/PresetFilter.h"
#include "style/Fonts.h"
#include "style/Palette.h"

PresetCategoryList::PresetCategoryList()
    : listBox (kRowHeight)
{
    setComponentID ("browserCategories");
    listBox.setModel (this);
    addAndMakeVisible (listBox);
    // Needs the model set first: without one the list box has no rows to select.
    setCategory (PresetFilter::kAll);
}

void PresetCategoryList::resized()
{
    listBox.setBounds (getLocalBounds());
}

void PresetCategoryList::setCategory (const juce::String& category)
{
    // An unlisted name gives -1, raised to 0, so it selects the first category and not "All".
    listBox.selectRow (juce::jmax (0, PresetFilter::categories().indexOf (category)));
}

juce::String PresetCategoryList::getCategory() const
{
    return PresetFilter::categories()[juce::jmax (0, listBox.getSelectedRow())];
}

int PresetCategoryList::getNumRows()
{
    return PresetFilter::categories().size();
}

void PresetCategoryList::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                           bool selected)
{
    if (selected)
    {
        g.setColour (palette::kAccentWash);
        g.fillRoundedRectangle (2.0f, 1.0f, (float) width - 4.0f, (float) height - 2.0f, 4.0f);
        g.setColour (palette::kAccent);
        g.fillRect (2, 4, 3, height - 8);
    }

    g.setColour (selected ? palette::kTitleText : palette::kLabelText);
    g.setFont (velmoraFont (13.0f, selected));
    g.drawText (PresetFilter::categories()[row], 12, 0, width - 16, height,
                juce::Justification::centredLeft, true);
}

void PresetCategoryList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (onCategoryChosen)
        onCategoryChosen (PresetFilter::categories()[row]);
}
